#include "toolwindow.h"

#include "tilepictures.h"

void MakeToolWindow(QWidget *window, const QString &title, QSize clientSize)
{
    window->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::MSWindowsFixedSizeDialogHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Qt leaves tool windows out when it looks for the last open window; these
    // are full windows of the program, which ends only when they are closed too.
    window->setAttribute(Qt::WA_QuitOnClose);
    window->setWindowTitle(title);
    window->setWindowIcon(EditorIcon());
    window->setFixedSize(clientSize);
    window->setAutoFillBackground(true);
    QPalette black = window->palette();
    black.setColor(QPalette::Window, Qt::black);
    window->setPalette(black);
}
