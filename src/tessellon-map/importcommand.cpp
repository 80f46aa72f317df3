/*
 * Turns a Tiled map into a map file. importJob checks the output's name and binds --strict into
 * the job, which RunFileCommand runs for each input. ImportMap then checks the output, reads the
 * map and reports what was filled in, and only after that does writeMap deliver the bytes. An
 * unfit output, a failed read or a note under --strict thus ends the run with nothing delivered.
 */
#include "importcommand.h"

#include "complain.h"
#include "filecommand.h"
#include "output.h"
#include "toolline.h"

#include "map/mapwrite.h"
#include "tiled/tiledfile.h"

#include <QBuffer>

namespace {

const QCommandLineOption &strictOption()
{
    static const QCommandLineOption option(
        QStringLiteral("strict"), QStringLiteral("Refuse a map that lacks a layer, rectangle or property, instead of "
                                                 "filling in the empty cell's value with a note."));
    return option;
}

// Writes the map read from input to output, a file or standard output. A
// text that a map file cannot hold is the input's fault, and named as such.
int writeMap(const QString &input, const TileMap &map, const QString &output)
{
    // The map is written to memory first, so that one that fails halfway never reaches Deliver.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    MapResult written = WriteMap(buffer, map);
    if (!written.ok()) {
        // WriteMap was given only a buffer, so the file to blame is filled in here, before the
        // result is put into words.
        written.file = input;
        return Failed(ToolLine(written));
    }
    const QString error = Deliver(output, buffer.data());
    return error.isEmpty() ? 0 : Failed(error);
}

FileJob importJob(const QCommandLineParser &parser, const QString &output)
{
    // An empty output means -d, whose files get the suffix given below, and - has no suffix to
    // check. OUT.CMS passes, as case does not count.
    if (!output.isEmpty() && output != StandardOutput && !HasSuffix(output, QStringLiteral("cms")))
        return {{}, {}, QStringLiteral("import writes .cms files.")};
    // strict is captured by value, because the job runs after this function has returned.
    return {[strict = parser.isSet(strictOption())](const QString &input, const QString &out) {
                return ImportMap(input, out, strict);
            },
            QStringLiteral("cms"), {}};
}

} // namespace

int ImportMap(const QString &fileName, const QString &output, bool strict)
{
    // Checked before the read, so that no work goes into a map whose output would be refused.
    if (const QString unfit = UnfitOutput(fileName, output); !unfit.isEmpty())
        return Failed(unfit);
    TileMap map;
    const MapResult imported = ImportTiledFile(fileName, map);
    if (!imported.ok())
        return Failed(ToolLine(imported));
    // Nothing is filled in without a word; under --strict not at all.
    for (const QString &note : imported.notes)
        Complain(strict ? QStringLiteral("%1: %2 (refused: --strict)").arg(fileName, note)
                        : QStringLiteral("%1: note: %2").arg(fileName, note));
    // Comes after the loop, so that one strict run names everything the map lacks. The notes have
    // already given the reasons, hence a plain 1 instead of Failed.
    if (strict && !imported.notes.isEmpty())
        return 1;
    return writeMap(fileName, map, output);
}

const Command ImportEntry{
    "import",
    "  import IN.tmx|IN.tmj -o OUT.cms [--strict]\n"
    "                                     a Tiled map made by export back into a map file\n",
    [](QCommandLineParser &parser) {
        AddOutputOptions(parser);
        parser.setApplicationDescription(QStringLiteral(
            "Reads a Tiled map (TMX, or JSON for .tmj and .json) made by export, also after editing in Tiled,\n"
            "and writes it as a map file: OUT.cms, standard output for -o -, or with -d FOLDER/NAME.cms for\n"
            "each Tiled map NAME.tmx. Anything a Tessellon map cannot hold is refused and nothing is written.\n"
            "A missing Cells layer, cell rectangle or property is filled in from the empty cell and named in a\n"
            "note on standard error; --strict refuses it instead."));
        parser.addOption(strictOption());
        parser.addPositionalArgument(QStringLiteral("import"), QStringLiteral("IN...: the Tiled maps to import."),
                                     QStringLiteral("import IN..."));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        return RunFileCommand(QStringLiteral("import"), parser, importJob);
    },
};
