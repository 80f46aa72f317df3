/*
 * Builds and runs a modal Yes/No warning that names the file without its folder and gives the time
 * of the change to the second.
 */
#include "replacequestion.h"

#include <QFileInfo>
#include <QMessageBox>

bool ConfirmReplacingChanged(QWidget *parent, const QString &fileName, const QDateTime &changed)
{
    const QString text =
        QStringLiteral("%1 was changed by another program since it was opened or saved here; it was changed at %2.\n"
                       "Replacing it loses the other program's changes. Do you want to replace it?")
            .arg(QFileInfo(fileName).fileName(), changed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Save Map"), QString(), QMessageBox::Yes | QMessageBox::No,
                    parent);
    // The name is the file's, which may hold anything.
    box.setTextFormat(Qt::PlainText);
    // Set only after the plain text format, which is why the constructor is given an empty text.
    box.setText(text);
    box.setDefaultButton(QMessageBox::No);
    // Escape or closing the box therefore counts as No, and the file is not replaced.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
