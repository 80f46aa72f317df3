#pragma once

#include <QList>
#include <QString>

// One line of the results table: a measurement beside its floor.
struct TableRow
{
    enum class Goal { None, Under100Microseconds, Within1_05TimesFloor, Within1_1TimesFloor, Within1_2TimesFloor, Within1_3TimesFloor, Within1_5TimesFloor, Within3TimesFloor };

    QString what;
    double value = 0;
    QString floor;
    double floorValue = 0;
    QString unit; // "us", "ms" or "MiB"
    Goal goal = Goal::None;
    // Empty when both sides ran. Its initializer lets a row that ran be
    // written as a brace list without it and without a warning.
    QString error{};
};

// Prints the rows as one Markdown table, with the ratio to the floor and whether the goal is met.
void printTable(const QList<TableRow> &rows);
