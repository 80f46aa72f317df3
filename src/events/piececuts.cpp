#include "piececuts.h"

#include <QTextLayout>

namespace {

// Characters laid out at a time to find one cut; pieces are at least half this long.
constexpr qsizetype Stretch = 4096;

// Where a line ends can depend on the characters after it up to the next
// place to break a line; the text boxes break anywhere a run longer than 256
// characters, so a line that starts this far before the end of a stretch
// starts where it would in the whole paragraph.
constexpr qsizetype LookAhead = 512;

bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) || c == QChar(0xfdd1);
}

// Calls cutStretch(start) for every stretch of a paragraph that leaves at
// least a stretch after it; cutStretch gives the cut after start, or start
// for none.
template <typename CutStretch>
QList<qsizetype> cutParagraphs(const QString &text, CutStretch cutStretch)
{
    QList<qsizetype> cuts;
    qsizetype start = 0;
    for (qsizetype end = 0; end <= text.size(); ++end) {
        if (end < text.size() && !endsParagraph(text.at(end)))
            continue;
        while (end - start >= 2 * Stretch) {
            const qsizetype cut = cutStretch(start);
            if (cut == start)
                break;
            cuts.append(cut);
            start = cut;
        }
        start = end + 1;
    }
    return cuts;
}

} // namespace

QList<qsizetype> PieceCuts(const QString &text, const QFont &font, const QTextOption &option, qreal lineWidth)
{
    return cutParagraphs(text, [&](qsizetype start) {
        QTextLayout layout(text.mid(start, Stretch), font);
        layout.setTextOption(option);
        layout.beginLayout();
        qsizetype cut = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(lineWidth);
            if (line.textStart() > Stretch - LookAhead)
                break;
            cut = line.textStart();
        }
        layout.endLayout();
        return start + cut;
    });
}

QList<qsizetype> RoughPieceCuts(const QString &text)
{
    return cutParagraphs(text, [&](qsizetype start) {
        const qsizetype cut = start + Stretch;
        return text.at(cut - 1).isHighSurrogate() ? cut + 1 : cut;
    });
}
