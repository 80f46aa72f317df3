/*
 * Reads each named map, complains of those that fail, and offers that job as a row of the command
 * table.
 */
#include "checkcommand.h"

#include "complain.h"
#include "toolline.h"

int CheckMaps(const QStringList &fileNames)
{
    int status = 0;
    // A failure sets the status without ending the loop: of three files with the second bad, the
    // third is still read, and the result is 1.
    for (const QString &fileName : fileNames) {
        TileMap map;
        const QString error = ReadMapForTool(fileName, map);
        if (!error.isEmpty()) {
            Complain(error);
            status = 1;
        }
    }
    return status;
}

const Command CheckEntry{
    "check",
    "  check FILE...                      report every map that the editor cannot open\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Reads each map as the editor does. Prints nothing for a good map and one line FILE:LINE: reason\n"
            "on standard error for a bad one. Exit status 0 when all are good, 1 when any is bad."));
        // This only feeds the help text; the parser does not enforce it, so run checks the count
        // itself.
        parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("FILE...: the map files to check."),
                                     QStringLiteral("check FILE..."));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        // The command's name is already stripped from these arguments, so an empty list means that
        // no file was given. CheckMaps would return 0 for it, as if all were good.
        if (parser.positionalArguments().isEmpty())
            return WrongUsage(QStringLiteral("check takes one or more map files."));
        return CheckMaps(parser.positionalArguments());
    },
};
