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
    // The save dialog calls question before it takes an existing file; the
    // question gives nothing to leave the dialog its own "replace?", or the
    // answer to one it asked itself, and after a No the dialog stays open.
    // A dialog that tests install may take any file without a question.
    using ReplaceQuestion = std::function<std::optional<bool>(QWidget *asker, const QString &fileName)>;
    virtual QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName,
                                 const ReplaceQuestion &question) = 0;
    // The typed text, or an empty text on Cancel.
    virtual QString inputText(QWidget *parent, const QString &prompt, const QString &title) = 0;

    static PlatformDialogs &current();
    // Installs dialogs for tests; nullptr goes back to Qt's own.
    static void install(PlatformDialogs *dialogs);
};
