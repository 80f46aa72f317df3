#include "table.h"

#include <QTextStream>

namespace {

QString amount(double value, const QString &unit)
{
    if (unit == u"us" && value >= 1000)
        return QString::number(value / 1000, 'f', 2) + QStringLiteral(" ms");
    if (unit == u"us")
        return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" µs");
    return QString::number(value, 'f', 1) + u' ' + unit;
}

QString withinTimesFloor(const TableRow &row, double factor)
{
    return QStringLiteral("≤ %1 x: ").arg(factor)
        + (row.value <= factor * row.floorValue ? QStringLiteral("met") : QStringLiteral("**missed**"));
}

QString goalText(const TableRow &row)
{
    switch (row.goal) {
    case TableRow::Goal::None:
        return QStringLiteral("–");
    case TableRow::Goal::Under100Microseconds:
        return row.value < 100 ? QStringLiteral("< 100 µs: met") : QStringLiteral("< 100 µs: **missed**");
    case TableRow::Goal::Within1_05TimesFloor:
        return withinTimesFloor(row, 1.05);
    case TableRow::Goal::Within1_1TimesFloor:
        return withinTimesFloor(row, 1.1);
    case TableRow::Goal::Within1_2TimesFloor:
        return withinTimesFloor(row, 1.2);
    case TableRow::Goal::Within3TimesFloor:
        return withinTimesFloor(row, 3);
    }
    return {};
}

} // namespace

void printTable(const QList<TableRow> &rows)
{
    QTextStream out(stdout);
    out << "| measurement | time | floor | floor time | ratio | goal |\n";
    out << "|---|---:|---|---:|---:|---|\n";
    for (const TableRow &row : rows) {
        if (!row.error.isEmpty()) {
            out << "| " << row.what << " | failed: " << row.error << " | " << row.floor << " | | | |\n";
            continue;
        }
        const double times = row.floorValue > 0 ? row.value / row.floorValue : 0;
        const QString ratio = times > 0 ? QString::number(times, 'f', times < 10 ? 2 : 1) + u'x' : QStringLiteral("–");
        out << "| " << row.what << " | " << amount(row.value, row.unit) << " | " << row.floor << " | "
            << amount(row.floorValue, row.unit) << " | " << ratio << " | " << goalText(row) << " |\n";
    }
}
