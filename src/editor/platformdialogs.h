#pragma once

#include <QString>

class QWidget;

// The platform's file dialog and input box, behind one seam so that tests can
// answer them. The editor uses Qt's own dialogs unless a test installs others.
class PlatformDialogs
{
public:
    virtual ~PlatformDialogs() = default;

    // The chosen file name, or an empty text when the user cancels.
    virtual QString openFileName(QWidget *parent, const QString &filter, const QString &fileName) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName) = 0;
    // The typed text, or an empty text on Cancel.
    virtual QString inputText(QWidget *parent, const QString &prompt, const QString &title) = 0;

    static PlatformDialogs &current();
    // Installs dialogs for tests; nullptr goes back to Qt's own.
    static void install(PlatformDialogs *dialogs);
};
