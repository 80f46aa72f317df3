#include "layeredit.h"

#include "undokeys.h"

#include <QKeyEvent>
#include <QValidator>

namespace {

// One digit from 1 to 9, or nothing while the user types: the rule for a
// pasted or dropped text, which the key filter does not see. Written out
// rather than as a regular expression, whose engine took 0.4 MiB of the
// editor's memory for this one box.
class LayerValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        const bool digit = input.size() == 1 && input.front() >= u'1' && input.front() <= u'9';
        return input.isEmpty() || digit ? Acceptable : Invalid;
    }
};

} // namespace

LayerEdit::LayerEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setMaxLength(1);
    setAlignment(Qt::AlignCenter);
    setValidator(new LayerValidator(this));
}

bool LayerKeyAccepted(QChar typed)
{
    return typed == u'\b' || (typed >= u'1' && typed <= u'9');
}

// A line box claims the undo and redo keys before any shortcut sees them;
// left unclaimed, they reach the map's shortcuts.
bool LayerEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (IsUndoKey(key) || IsRedoKey(key)) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void LayerEdit::keyPressEvent(QKeyEvent *event)
{
    // Keys that type nothing (arrows, Home, Delete) keep their usual meaning;
    // every typed character, clipboard shortcuts included, meets the filter.
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool types = shortcut || !event->text().isEmpty();
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete || !types
        || (!shortcut && event->text().size() == 1 && LayerKeyAccepted(event->text().front()))) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    event->accept();
}

qint16 PaintLayer(const QString &layerText)
{
    bool ok = false;
    const int layer = layerText.toInt(&ok);
    return ok && layer >= 1 && layer <= 9 ? qint16(layer) : qint16(1);
}
