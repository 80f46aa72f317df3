#include "undokeys.h"

#include <QKeyEvent>

namespace {

bool matches(const QKeyEvent *event, const QList<QKeySequence> &keys)
{
    const QKeySequence pressed(event->keyCombination());
    return keys.contains(pressed);
}

} // namespace

QList<QKeySequence> UndoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
}

QList<QKeySequence> RedoKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)};
}

bool IsUndoKey(const QKeyEvent *event)
{
    return matches(event, UndoKeys());
}

bool IsRedoKey(const QKeyEvent *event)
{
    return matches(event, RedoKeys());
}
