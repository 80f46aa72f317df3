#pragma once

// Shared helpers for the widget tests: answering the platform dialogs,
// pressing OK on message boxes as a user would, and sending pointer events.

#include "editor/platformdialogs.h"
#include "map/mapmodel.h"

#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the file dialog and the input box with queued replies; an empty
// reply is a Cancel. Records what each call was given.
class FakeDialogs : public PlatformDialogs
{
public:
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }

    QStringList replies;
    QStringList offeredNames;
    QStringList filters;
    QStringList prompts;
    QStringList titles;

    QString openFileName(QWidget *, const QString &filter, const QString &fileName) override
    {
        return answer(filter, fileName);
    }
    QString saveFileName(QWidget *, const QString &filter, const QString &fileName) override
    {
        return answer(filter, fileName);
    }
    QString inputText(QWidget *, const QString &prompt, const QString &title) override
    {
        prompts << prompt;
        titles << title;
        return replies.isEmpty() ? QString() : replies.takeFirst();
    }

private:
    QString answer(const QString &filter, const QString &fileName)
    {
        filters << filter;
        offeredNames << fileName;
        return replies.isEmpty() ? QString() : replies.takeFirst();
    }
};

// What a modal message box showed before the test pressed its OK button.
struct MessageBoxSeen
{
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Waits for the next modal message box, records it and presses OK on it.
inline void pressOkOnNextMessageBox(MessageBoxSeen &seen)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        seen = {true, box->windowTitle(), box->text(), box->icon()};
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

// Sends one pointer event with explicit buttons. QTest keeps one global button
// state per process, so drags are sent this way instead.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The 23 x 23 pixels of cell i on a canvas image.
inline QImage cellPixels(const QImage &canvas, int i)
{
    return canvas.copy((i % MapColumns) * CellSize, (i / MapColumns) * CellSize, CellSize, CellSize);
}

// The shown instances of a secondary window, however many there are.
template <class Window>
QList<Window *> openToolWindows()
{
    QList<Window *> found;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *window = qobject_cast<Window *>(widget); window && window->isVisible())
            found << window;
    }
    return found;
}
