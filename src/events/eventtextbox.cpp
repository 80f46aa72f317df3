#include "eventtextbox.h"

#include "piececuts.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTimer>

namespace {

// Far wider than the box: a run of this many characters without a place to
// break the line is broken anywhere whatever the wrap mode.
constexpr qsizetype LongRun = 256;

// Whether text holds a run of more than LongRun characters without a line-break opportunity.
bool hasLongRun(const QString &text)
{
    if (text.size() <= LongRun)
        return false;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype previous = 0;
    for (qsizetype at = breaks.toNextBoundary(); at != -1; at = breaks.toNextBoundary()) {
        if (at - previous > LongRun)
            return true;
        previous = at;
    }
    return false;
}

// The number of the last line that starts at or before offset.
int lineStartingBefore(const QTextLayout *layout, int offset)
{
    int low = 0;
    int high = layout->lineCount() - 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (layout->lineAt(middle).textStart() <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace

EventTextBox::EventTextBox(QWidget *parent)
    : TextBox(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int removed, int added) {
        if (m_setting)
            return;
        followChange(position, removed, added);
        wrapLongRuns(position, added);
    });
}

void EventTextBox::setEventText(const QString &text)
{
    m_given = text;
    setWordWrapMode(hasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    showInPieces();
}

void EventTextBox::showInPieces()
{
    // One character for each line break, so that the cuts are positions in the
    // document: the box would take the CR LF left of a CR CR LF as one break.
    QString shown = m_given;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', QChar::ParagraphSeparator);
    // A hidden box lays out its viewport once it is shown.
    const bool widthKnown = !testAttribute(Qt::WA_PendingResizeEvent);
    m_cutWidth = widthKnown ? viewport()->width() : 0;
    const QList<qsizetype> cuts = widthKnown
        ? PieceCuts(shown, document()->defaultFont(), document()->defaultTextOption(),
                    m_cutWidth - 2 * document()->documentMargin())
        : RoughPieceCuts(shown);
    QString pieces;
    pieces.reserve(shown.size() + cuts.size());
    m_cuts.clear();
    qsizetype from = 0;
    for (const qsizetype cut : cuts) {
        pieces.append(QStringView(shown).sliced(from, cut - from));
        m_cuts.append(int(pieces.size()));
        pieces.append(u'\n');
        from = cut;
    }
    pieces.append(QStringView(shown).sliced(from));

    m_setting = true;
    setPlainText(pieces);
    m_setting = false;
    // Undoing an edit must never bring back a cut as a line break.
    document()->setUndoRedoEnabled(m_cuts.isEmpty());
    document()->setModified(false);
}

// The blocks hold the characters as given (toPlainText() would turn a no-break
// space into a space); a typed Shift+Enter is a line separator within a block.
QString EventTextBox::eventText() const
{
    if (!document()->isModified())
        return m_given;
    QString text;
    auto cut = m_cuts.cbegin();
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock()) {
            if (cut != m_cuts.cend() && *cut == block.position() - 1)
                ++cut;
            else
                text += QLatin1String("\r\n");
        }
        text += block.text();
    }
    return text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
}

void EventTextBox::focusInEvent(QFocusEvent *event)
{
    joinPieces();
    TextBox::focusInEvent(event);
}

void EventTextBox::dragEnterEvent(QDragEnterEvent *event)
{
    joinPieces();
    TextBox::dragEnterEvent(event);
}

void EventTextBox::resizeEvent(QResizeEvent *event)
{
    TextBox::resizeEvent(event);
    if (!m_cuts.isEmpty() && !document()->isModified() && viewport()->width() != m_cutWidth)
        showInPieces();
}

// Joins the pieces into their paragraphs, keeping the cursor and the line at
// the top of the view.
void EventTextBox::joinPieces()
{
    if (m_cuts.isEmpty())
        return;
    const int top = joinedPosition(cursorForPosition(QPoint(0, fontMetrics().height() / 2)).position());
    const int anchor = joinedPosition(textCursor().anchor());
    const int position = joinedPosition(textCursor().position());
    const bool modified = document()->isModified();

    m_setting = true;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (auto cut = m_cuts.crbegin(); cut != m_cuts.crend(); ++cut) {
        cursor.setPosition(*cut);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
    m_setting = false;
    m_cuts.clear();
    document()->setUndoRedoEnabled(true);
    document()->setModified(modified);

    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    const QTextBlock block = document()->findBlock(top);
    document()->documentLayout()->blockBoundingRect(block);
    verticalScrollBar()->setValue(block.firstLineNumber() + lineStartingBefore(block.layout(), top - block.position()));
}

int EventTextBox::joinedPosition(int position) const
{
    return position - int(std::lower_bound(m_cuts.cbegin(), m_cuts.cend(), position) - m_cuts.cbegin());
}

// The pieces are joined when the box takes the focus or a drag enters it,
// before the user edits. An edit made without either (by a program, or a
// middle-button paste into a window not active yet) moves the cuts after it,
// and the pieces are joined once it is done.
void EventTextBox::followChange(int position, int removed, int added)
{
    if (m_cuts.isEmpty())
        return;
    QList<int> kept;
    for (const int cut : std::as_const(m_cuts)) {
        if (cut < position)
            kept.append(cut);
        else if (cut >= position + removed)
            kept.append(cut + added - removed);
    }
    m_cuts = kept;
    QTimer::singleShot(0, this, &EventTextBox::joinPieces);
}

// Word wrapping looks for the end of the current word for every line it lays
// out, so one unbroken run of a megabyte costs time that grows with the square
// of its length. Such a run is broken anywhere in either mode: breaking the
// whole text anywhere gives the same lines for it at linear cost.
void EventTextBox::wrapLongRuns(int position, int added)
{
    if (wordWrapMode() == QTextOption::WrapAnywhere)
        return;
    const QTextBlock last = document()->findBlock(position + added);
    for (QTextBlock block = document()->findBlock(position); block.isValid(); block = block.next()) {
        if (hasLongRun(block.text())) {
            setWordWrapMode(QTextOption::WrapAnywhere);
            return;
        }
        if (block == last)
            return;
    }
}
