#pragma once

#include <QList>
#include <QString>

class QFont;
class QTextOption;

// Qt lays out a paragraph as a whole, in time and memory that grow faster
// than its length once it reaches a megabyte, while a text box lays out only
// the paragraphs in view. These are the places where the text's long
// paragraphs can be cut into paragraphs of a few thousand characters without
// moving any line break: each is the start of a line as the whole paragraph
// would be laid out in lines of lineWidth.
QList<qsizetype> PieceCuts(const QString &text, const QFont &font, const QTextOption &option, qreal lineWidth);

// The same cuts for a box that does not know its line width yet: every few
// thousand characters, not at the starts of lines.
QList<qsizetype> RoughPieceCuts(const QString &text);
