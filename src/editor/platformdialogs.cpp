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
// Before it takes an existing file for saving, the editor may ask a question
// of its own instead of the dialog's.
class MapFileDialog : public QFileDialog
{
public:
    MapFileDialog(QWidget *parent, AcceptMode mode, const QString &filter, const QString &fileName,
                  const PlatformDialogs::ReplaceQuestion &question = {})
        : QFileDialog(parent, QString(), fileName, filter), m_question(question)
    {
        static NameIcons icons;
        setOption(QFileDialog::DontUseNativeDialog);
        setIconProvider(&icons);
        setAcceptMode(mode);
        setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    }

    QString chosen() { return exec() == QDialog::Accepted ? selectedFiles().value(0) : QString(); }

    void accept() override
    {
        const QString fileName = selectedFiles().value(0);
        const QFileInfo file(fileName);
        const std::optional<bool> answer =
            m_question && file.exists() && !file.isDir() ? m_question(this, fileName) : std::nullopt;
        if (answer == false)
            return;
        setOption(QFileDialog::DontConfirmOverwrite, answer.has_value());
        QFileDialog::accept();
    }

private:
    PlatformDialogs::ReplaceQuestion m_question;
};

class QtDialogs : public PlatformDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &filter, const QString &fileName) override
    {
        return MapFileDialog(parent, QFileDialog::AcceptOpen, filter, fileName).chosen();
    }

    QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName,
                         const ReplaceQuestion &question) override
    {
        return MapFileDialog(parent, QFileDialog::AcceptSave, filter, fileName, question).chosen();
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
