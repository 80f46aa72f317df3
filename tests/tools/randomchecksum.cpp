// Starts the editor, opens Random Pattern, presses Generate once with the
// opening settings on the new map and prints a checksum of every cell.

#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "tools/frmrandom.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QTextStream>

namespace {

// Triggers the menu action, then searches the application's top-level widgets for the dialog,
// because trigger() hands nothing back. A null result means that either the action or the dialog
// was not found.
frmRandom *openRandomPattern(frmMain &window)
{
    auto *item = window.findChild<QAction *>(QStringLiteral("mnuRndPattern"));
    if (!item)
        return nullptr;
    item->trigger();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<frmRandom *>(widget))
            return dialog;
    }
    return nullptr;
}

QByteArray mapChecksum()
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The colons and the newline keep neighbouring values apart in the hashed text. Without them,
    // 1 followed by 12 would hash the same as 11 followed by 2.
    for (const MapCell &cell : Map)
        hash.addData(QStringLiteral("%1:%2:%3:%4\n").arg(cell.FXType).arg(cell.Walkable).arg(cell.Layer).arg(cell.Event).toUtf8());
    return hash.result().toHex();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frmMain window;
    window.show();
    frmRandom *dialog = openRandomPattern(window);
    auto *generate = dialog ? dialog->findChild<QPushButton *>(QStringLiteral("cmdGenerate")) : nullptr;
    // A missing dialog or button ends with exit code 1 and prints no checksum.
    if (!generate)
        return 1;
    generate->click();
    QTextStream(stdout) << mapChecksum() << '\n';
    return 0;
}
