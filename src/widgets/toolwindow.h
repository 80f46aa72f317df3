#pragma once

#include <QPointer>
#include <QSize>
#include <QWidget>

#include <utility>

class QAbstractButton;

// Gives window the frame of the editor's secondary windows: a fixed-size tool
// window without owner, kept out of the task bar, discarded when it closes so
// that its settings do not outlive it.
void MakeToolWindow(QWidget *window, const QString &title, QSize clientSize);

// The system colour for window backgrounds (white in the standard scheme).
QColor SystemWindowColour();

// A check box or option button on the secondary windows' black ground: small
// serif caption in the given colour while enabled, the usual grey when disabled.
void StyleOnBlack(QAbstractButton *button, const QColor &caption);

// Shows the one instance of a secondary window, creating it with its design
// contents when it is not open, and brings it to the front.
template <class Window, class... Args>
Window *ShowToolWindow(QPointer<Window> &window, Args &&...args)
{
    if (!window)
        window = new Window(std::forward<Args>(args)...);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}
