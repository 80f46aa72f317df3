/*
 * Builds the legend's lines, numbering the listed cells from 1 and counting the rest.
 */
#include "picturelegend.h"

QStringList PictureLegend(const QString &heading, const QStringList &uncounted, qsizetype cells,
                          const std::function<QString(qsizetype)> &cellWords)
{
    QStringList legend = QStringList{heading} + uncounted;
    const qsizetype listed = qMin(cells, LegendCells);
    for (qsizetype k = 0; k < listed; ++k)
        legend.append(QStringLiteral("%1: %2").arg(k + 1).arg(cellWords(k)));
    // With 12 cells, 10 are listed and "and 2 more cells" follows; with 11, "and 1 more cell"; up
    // to 10, nothing.
    const qsizetype rest = cells - listed;
    if (rest == 1)
        legend.append(QStringLiteral("and 1 more cell"));
    else if (rest > 1)
        legend.append(QStringLiteral("and %1 more cells").arg(rest));
    return legend;
}
