/*
 * Formats benchmark results as a Markdown table on standard output. For each row that ran,
 * printTable divides the value by its floor and has the helpers word the amounts, the ratio and
 * the verdict. The verdict and the ratio take their bound from the same function, so they cannot
 * disagree about what a goal allows.
 */
#include "table.h"

#include <QTextStream>

#include <optional>

namespace {

QString amount(double value, const QString &unit)
{
    // The unrounded value decides the unit: 1500 us reads "1.50 ms", 999 us "999.0 µs" and 9.5 us
    // "9.50 µs".
    if (unit == u"us" && value >= 1000)
        return QString::number(value / 1000, 'f', 2) + QStringLiteral(" ms");
    if (unit == u"us")
        return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" µs");
    return QString::number(value, 'f', 1) + u' ' + unit;
}

// How many times its floor a row's goal allows, where the goal is one.
std::optional<double> allowedTimes(TableRow::Goal goal)
{
    switch (goal) {
    case TableRow::Goal::Within1_05TimesFloor:
        return 1.05;
    case TableRow::Goal::Within1_1TimesFloor:
        return 1.1;
    case TableRow::Goal::Within1_2TimesFloor:
        return 1.2;
    case TableRow::Goal::Within1_3TimesFloor:
        return 1.3;
    case TableRow::Goal::Within1_5TimesFloor:
        return 1.5;
    case TableRow::Goal::Within3TimesFloor:
        return 3;
    // Goals that are no multiple of the floor end here, and goalText then handles them itself. A
    // new multiple needs its own case above.
    default:
        return std::nullopt;
    }
}

QString goalText(const TableRow &row)
{
    // Judged on the unrounded values, and a value exactly on the bound meets the goal.
    if (const std::optional<double> times = allowedTimes(row.goal))
        return QStringLiteral("≤ %1 x: ").arg(*times)
            + (row.value <= *times * row.floorValue ? QStringLiteral("met") : QStringLiteral("**missed**"));
    // The unit is not looked at, so a row with this goal must give its value in microseconds.
    if (row.goal == TableRow::Goal::Under100Microseconds)
        return row.value < 100 ? QStringLiteral("< 100 µs: met") : QStringLiteral("< 100 µs: **missed**");
    return QStringLiteral("–");
}

// Two decimals, or three where two would read as the goal's bound itself.
QString ratioText(const TableRow &row, double times)
{
    if (times <= 0)
        return QStringLiteral("–");
    const std::optional<double> allowed = allowedTimes(row.goal);
    const QString rounded = QString::number(times, 'f', times < 10 ? 2 : 1);
    // With a bound of 1.05, a ratio of 1.052 would round to "1.05" beside a missed goal, so it is
    // printed as 1.052x. A ratio of exactly 1.05 keeps two decimals.
    if (allowed && rounded == QString::number(*allowed, 'f', 2) && times != *allowed)
        return QString::number(times, 'f', 3) + u'x';
    return rounded + u'x';
}

} // namespace

void printTable(const QList<TableRow> &rows)
{
    QTextStream out(stdout);
    out << "| measurement | time | floor | floor time | ratio | goal |\n";
    out << "|---|---:|---|---:|---:|---|\n";
    for (const TableRow &row : rows) {
        // The error takes the time column and three cells stay empty, which keeps the row at six
        // columns.
        if (!row.error.isEmpty()) {
            out << "| " << row.what << " | failed: " << row.error << " | " << row.floor << " | | | |\n";
            continue;
        }
        // Zero stands for a missing floor and avoids the division; ratioText turns it into a dash.
        const double times = row.floorValue > 0 ? row.value / row.floorValue : 0;
        const QString ratio = ratioText(row, times);
        out << "| " << row.what << " | " << amount(row.value, row.unit) << " | " << row.floor << " | "
            << amount(row.floorValue, row.unit) << " | " << ratio << " | " << goalText(row) << " |\n";
    }
}
