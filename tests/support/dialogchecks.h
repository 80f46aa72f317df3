#pragma once

// Checks shared by the suites: the layout of a secondary window and the
// message boxes of failures. Each reports through QTest; callers that go on
// afterwards test QTest::currentTestFailed().

#include <QMessageBox>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;

// The title and client size of a window, and the geometry and text of its
// control `name`; the text is a button's caption or a line box's contents.
void verifyControlLayout(const QWidget *window, const QString &title, QSize size, const QString &name,
                         QRect geometry, const QString &text);

// What a modal message box showed before the test pressed its OK button.
struct MessageBoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Waits for the next modal message box, records it and presses OK on it.
void pressOkOnNextMessageBox(MessageBoxSeen &seen);

// Runs action, which must show an error box: the title "Error" and the
// critical icon. Returns what it showed, after pressing its OK button.
MessageBoxSeen verifyErrorBoxShownBy(const std::function<void()> &action);
