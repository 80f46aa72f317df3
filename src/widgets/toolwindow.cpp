#include "toolwindow.h"

#include "accessiblerole.h"
#include "editoricon.h"
#include "fonts.h"

#include <QAbstractButton>
#include <QGuiApplication>

void MakeToolWindow(QWidget *window, const QString &title, QSize clientSize)
{
    SetAccessibleRole(window, QAccessible::Window);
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

QColor SystemWindowColour()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

void StyleOnBlack(QAbstractButton *button, const QColor &caption)
{
    button->setFont(MsSerif());
    // Buttons fill with the button colour unless told to use the window's.
    button->setBackgroundRole(QPalette::Window);
    button->setAutoFillBackground(true);
    QPalette colours = button->palette();
    colours.setColor(QPalette::Window, Qt::black);
    // The disabled group keeps its own text colour, so a disabled button is greyed.
    colours.setColor(QPalette::Active, QPalette::WindowText, caption);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, caption);
    button->setPalette(colours);
}
