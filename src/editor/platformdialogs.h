#pragma once

#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The platform's file dialog and input box, behind one seam so that tests can
// answer them. The editor uses Qt's own dialogs unless a test installs others.
class PlatformDialogs
{
public:
    virtual ~PlatformDialogs() = default;

    // The chosen file name, or an empty text when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &filter, const QString &fileName) = 0;
    // Asked by the save dialog before it takes an existing file: nothing
    // leaves the dialog's own question, or the answer given to another one
    // (a No goes back to the dialog).
    using ReplaceQuestion = std::function<std::optional<bool>(QWidget *asker, const QString &fileName)>;
    virtual QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName,
                                 const ReplaceQuestion &question) = 0;
    // The typed text, or an empty text on Cancel.
    virtual QString inputText(QWidget *parent, const QString &prompt, const QString &title) = 0;

    static PlatformDialogs &current();
    // Installs dialogs for tests; nullptr goes back to Qt's own.
    static void install(PlatformDialogs *dialogs);
};
