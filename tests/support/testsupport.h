#pragma once

// Shared helpers for the widget tests: answering the platform dialogs,
// sending pointer events and reading cells back from the canvas.

#include "editor/canvas.h"
#include "editor/platformdialogs.h"
#include "mapsetup.h"

#include "map/mapmodel.h"
#include "render/geometry.h"
#include "widgets/palettetile.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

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
    // Takes any file at once, as a dialog that asks nothing before it replaces one.
    QString saveFileName(QWidget *, const QString &filter, const QString &fileName, const ReplaceQuestion &) override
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

// Sends one pointer event with explicit buttons. QTest keeps one global button
// state per process, so drags are sent this way instead.
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The 23 x 23 pixels of cell i on a canvas image.
// The main window's canvas as drawn.
inline const QImage &CanvasImage(const QWidget &window)
{
    return window.findChild<Canvas *>(QStringLiteral("Picture1"))->image();
}

// The palette tile that wears the frame, the one the pointer paints with; -1
// when none does.
inline qint16 FramedTile(const QWidget &window)
{
    for (qint16 k = 0; k < 4; ++k) {
        if (window.findChild<PaletteTile *>(QStringLiteral("Tile%1").arg(k))->hasBorder())
            return k;
    }
    return -1;
}

inline QImage cellPixels(const QImage &canvas, int i)
{
    return canvas.copy(CellRect(TilePosition(qint16(i))));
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
