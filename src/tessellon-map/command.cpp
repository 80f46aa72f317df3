/*
 * Holds what commands share: the answer to wrong arguments and the option objects. Each option is
 * built on the first call of its function and returned by reference from then on, so a command can
 * add it to its parser and later query it through the same object.
 */
#include "command.h"

#include "complain.h"

int WrongUsage(const QString &message)
{
    Complain(QStringLiteral("tessellon-map: ") + message);
    // Complain prints a single line, so the hint needs a call of its own.
    Complain(QStringLiteral("Try 'tessellon-map --help'."));
    return UsageError;
}

const QCommandLineOption &OutputOption()
{
    // Either name finds the option. The last argument, FILE, makes it take a value; without it the
    // option would be a plain switch.
    static const QCommandLineOption option({QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("Write the result to FILE; - is standard output."),
                                           QStringLiteral("FILE"));
    return option;
}

const QCommandLineOption &PictureOption()
{
    static const QCommandLineOption option(
        QStringLiteral("png"),
        QStringLiteral("Also draw the maps side by side with the cells in question outlined, into FILE (- is "
                       "standard output)."),
        QStringLiteral("FILE"));
    return option;
}

const QCommandLineOption &TakeOption()
{
    // For a repeated option QCommandLineParser::values() gives the whole list, value() only the
    // last entry.
    static const QCommandLineOption option(
        QStringLiteral("take"),
        QStringLiteral("Settle conflicts: ours or theirs for every one that no other --take names; "
                       "CELL[.FIELD]=ours|theirs|base for one cell's (CELL as COLUMN,ROW or its number, FIELD one "
                       "of tile, walkable, layer, event); name=ours|theirs|base for the name's. Repeatable."),
        QStringLiteral("CHOICE"));
    return option;
}
