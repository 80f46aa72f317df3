#include "eventtextbox.h"

#include <QTextBlock>
#include <QTextBoundaryFinder>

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

} // namespace

EventTextBox::EventTextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { wrapLongRuns(position, added); });
}

void EventTextBox::setEventText(const QString &text)
{
    m_given = text;
    setWordWrapMode(hasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    QString shown = text;
    m_setting = true;
    setPlainText(shown.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_setting = false;
    document()->setModified(false);
}

// The blocks hold the characters as given (toPlainText() would turn a no-break
// space into a space); a typed Shift+Enter is a line separator within a block.
QString EventTextBox::eventText() const
{
    if (!document()->isModified())
        return m_given;
    QString text;
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
        if (block != document()->firstBlock())
            text += QLatin1String("\r\n");
        text += block.text();
    }
    return text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
}

// Word wrapping looks for the end of the current word for every line it lays
// out, so one unbroken run of a megabyte costs time that grows with the square
// of its length. Such a run is broken anywhere in either mode: breaking the
// whole text anywhere gives the same lines for it at linear cost.
void EventTextBox::wrapLongRuns(int position, int added)
{
    if (m_setting || wordWrapMode() == QTextOption::WrapAnywhere)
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
