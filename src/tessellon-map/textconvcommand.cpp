/*
 * Prints one map file as text on standard output. The command entry checks that there is exactly
 * one argument and passes it to TextConvCommand, which has TextOfInput make the text and Deliver
 * write it.
 */
#include "textconvcommand.h"

#include "complain.h"
#include "output.h"

#include "mapversions/textconv.h"

int TextConvCommand(const QString &fileName)
{
    // Whatever TextOfInput returns is delivered, with no separate check for an unreadable map;
    // only an error from Deliver leads to status 1.
    const QString error = Deliver(StandardOutput, TextOfInput(fileName));
    if (error.isEmpty())
        return 0;
    Complain(error);
    return 1;
}

const Command TextConvEntry{
    "textconv",
    "  textconv FILE                      the map as text naming each cell, for git diff and log -p\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Prints the map as UTF-8 text for git's textconv: the name, then one line per cell that starts\n"
            "with the cell as diff names it: its number, column, row and line. A file that is no readable map\n"
            "gives one line with the reason and its lines as they are; a binary one, or one past the map's\n"
            "bound, that line alone with its length and SHA-256. The status is 0 whatever the file holds."));
        parser.addPositionalArgument(QStringLiteral("textconv"),
                                     QStringLiteral("FILE: the map file, a pipe, or - for standard input."),
                                     QStringLiteral("textconv FILE"));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        // This check must come before first() below, which needs a list that is not empty.
        if (parser.positionalArguments().size() != 1)
            return WrongUsage(QStringLiteral("textconv takes one map file."));
        return TextConvCommand(parser.positionalArguments().first());
    },
};
