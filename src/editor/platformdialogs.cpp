#include "platformdialogs.h"

#include "nameicons.h"

#include "widgets/undokeys.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace {

// Qt's own file dialog, not the desktop's, which may keep a list of recently
// used files; it starts in the folder of fileName with the file selected.
QString chooseFile(QWidget *parent, QFileDialog::AcceptMode mode, const QString &filter, const QString &fileName)
{
    static NameIcons icons;
    QFileDialog dialog(parent, QString(), fileName, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setIconProvider(&icons);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

class QtDialogs : public PlatformDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &filter, const QString &fileName) override
    {
        return chooseFile(parent, QFileDialog::AcceptOpen, filter, fileName);
    }

    QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName) override
    {
        return chooseFile(parent, QFileDialog::AcceptSave, filter, fileName);
    }

    QString inputText(QWidget *parent, const QString &prompt, const QString &title) override
    {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(QString());
        // The undo keys work on the typed name, not on the map behind the prompt.
        KeepUndoKeys(dialog.findChild<QLineEdit *>());
        return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
    }
};

PlatformDialogs *installed = nullptr;

} // namespace

PlatformDialogs &PlatformDialogs::current()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void PlatformDialogs::install(PlatformDialogs *dialogs)
{
    installed = dialogs;
}
