/*
 * Decides which key presses mean undo and redo, and lets a text box claim them through an event
 * filter. A key passes the filter first as a ShortcutOverride, which is only accepted, and then as
 * the KeyPress that runs the box's undo or redo.
 */
#include "undokeys.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <functional>

namespace {

bool matches(const QKeyEvent *event, const QList<QKeySequence> &keys)
{
    // Key and modifiers must both match, so Ctrl+Shift+Z is not taken for Ctrl+Z.
    const QKeySequence pressed(event->keyCombination());
    return keys.contains(pressed);
}

// Watches the keys of one text box, whose undo and redo it is given.
class KeptUndoKeys : public QObject
{
public:
    KeptUndoKeys(QWidget *box, std::function<void()> undo, std::function<void()> redo)
        : QObject(box), m_undo(std::move(undo)), m_redo(std::move(redo))
    {
        // The box is also this object's parent, so the filter lives exactly as long as the box it
        // calls.
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool undo = IsUndoKey(key);
        if (!undo && !IsRedoKey(key))
            return false;
        // An accepted override makes the key a key press of the box.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            undo ? m_undo() : m_redo();
        // Stops the event here; otherwise the box's own key handling could undo a second time.
        return true;
    }

private:
    std::function<void()> m_undo;
    std::function<void()> m_redo;
};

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

void KeepUndoKeys(QLineEdit *box)
{
    new KeptUndoKeys(box, [box] { box->undo(); }, [box] { box->redo(); });
}

void KeepUndoKeys(QPlainTextEdit *box)
{
    new KeptUndoKeys(box, [box] { box->undo(); }, [box] { box->redo(); });
}
