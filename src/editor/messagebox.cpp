#include "messagebox.h"

#include "widgets/messageboxicon.h"

#include <QLabel>

namespace {

// Enough for any message of the program and the start and end of a quoted field.
constexpr qsizetype LongestLine = 200;
constexpr qsizetype KeptEnd = 80;

// A cut that does not split a character made of two UTF-16 units.
qsizetype boundaryBefore(const QString &text, qsizetype position)
{
    return position > 0 && text[position - 1].isHighSurrogate() ? position - 1 : position;
}

// A message can quote a field of a file, which may be megabytes long: the box
// would lay it out for minutes and grow taller than any screen.
QString shownText(const QString &text)
{
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (line.size() <= LongestLine)
            continue;
        const qsizetype head = boundaryBefore(line, LongestLine - KeptEnd);
        const qsizetype tail = line.size() - boundaryBefore(line, line.size() - KeptEnd);
        line = line.left(head) + QStringLiteral(" \u2026 ") + line.right(tail);
    }
    return lines.join(u'\n');
}

// The box sizes itself from its label's least width when it is shown, and
// wraps the label's text when its lines are long.
void makeRoomForWholeLines(QMessageBox &box)
{
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (label->text() == box.text())
            label->setMinimumWidth(label->sizeHint().width());
    }
}

} // namespace

void ShowMessageBox(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                    LongLines lines)
{
    QMessageBox box(icon, title, QString(), QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(shownText(text));
    NameMessageBoxIcon(box);
    if (lines == LongLines::Whole)
        makeRoomForWholeLines(box);
    box.exec();
}
