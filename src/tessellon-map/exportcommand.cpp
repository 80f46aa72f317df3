#include "exportcommand.h"

#include "complain.h"
#include "filecommand.h"
#include "output.h"
#include "tilesetpng.h"
#include "toolline.h"

#include "tiled/tiledfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

const QString TilesetFileName = QStringLiteral("tessellon-tiles.png");

namespace {

// "For -d and -o -: write TMX (tmx, the default) or JSON (tmj)."
QString formatHelp()
{
    QStringList formats;
    for (const TiledFormatRow &row : TiledFormats())
        formats.append(QStringLiteral("%1 (%2%3)").arg(row.title, row.name,
                                                       formats.isEmpty() ? QStringLiteral(", the default") : QString()));
    return QStringLiteral("For -d and -o -: write %1.").arg(formats.join(QStringLiteral(" or ")));
}

// "tmx|tmj"
QString formatValues()
{
    QStringList names;
    for (const TiledFormatRow &row : TiledFormats())
        names.append(row.name);
    return names.join(u'|');
}

const QCommandLineOption &formatOption()
{
    static const QCommandLineOption option(QStringLiteral("format"), formatHelp(), formatValues());
    return option;
}

QString tilesetBeside(const QString &output)
{
    return QFileInfo(output).dir().filePath(TilesetFileName);
}

// Why the tileset picture cannot be written to fileName. The user names the
// map, not the picture beside it, and a folder of maps may hold whatever an
// archive brought along: a symbolic link there is never followed, dangling
// or not, and nothing but a plain file is replaced.
QString unfitTileset(const QString &fileName)
{
    struct stat status;
    if (lstat(QFile::encodeName(fileName).constData(), &status) != 0)
        return {}; // none yet, or a folder that the save itself will report
    if (S_ISLNK(status.st_mode))
        return fileName + QStringLiteral(": This is a symbolic link; the tileset picture is never written through one.");
    if (!S_ISREG(status.st_mode))
        return fileName + QStringLiteral(": This is not a plain file.");
    return {};
}

// Every exported map refers to the same picture; it is written only when
// missing or different, so maps exported into one folder share it. created
// tells whether there was none before.
QString saveTileset(const QString &fileName, bool &created)
{
    const QByteArray png = TilesetPng();
    QFile existing(fileName);
    created = !existing.exists();
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == png)
        return {};
    return SaveContent(fileName, png);
}

// The format is the output name's, or --format's for -d and -o -, the first
// row's unless it says otherwise.
FileJob exportJob(const QCommandLineParser &parser, const QString &output)
{
    const bool named = !output.isEmpty() && output != StandardOutput;
    const auto chosen = parser.isSet(formatOption()) ? TiledFormatNamed(parser.value(formatOption()))
                                                     : TiledFormats().first().format;
    if (!chosen)
        return {{}, {}, QStringLiteral("--format takes %1.").arg(TiledFormatNames())};
    const auto format = named ? TiledFormatOf(output) : chosen;
    if (!format)
        return {{}, {}, QStringLiteral("export writes %1 files.").arg(TiledSuffixes())};
    if (named && parser.isSet(formatOption()) && format != chosen)
        return {{}, {},
                QStringLiteral("--format %1 does not match the name %2.").arg(parser.value(formatOption()), output)};
    return {[format = *format](const QString &input, const QString &out) { return ExportMap(input, out, format); },
            TiledFormatRowOf(*format).suffixes.first(), {}};
}

} // namespace

int ExportMap(const QString &fileName, const QString &output, TiledFormat format)
{
    // Standard output carries the map alone; a file gets the picture beside it.
    const QString tileset = output == StandardOutput ? QString() : tilesetBeside(output);
    QString error = UnfitOutput(fileName, output);
    if (error.isEmpty() && !tileset.isEmpty())
        error = unfitTileset(tileset);
    if (error.isEmpty() && !tileset.isEmpty())
        error = UnfitOutput(fileName, tileset);
    TileMap map;
    if (error.isEmpty())
        error = ReadMapForTool(fileName, map);
    bool tilesetCreated = false;
    if (error.isEmpty() && !tileset.isEmpty())
        error = saveTileset(tileset, tilesetCreated);
    if (!error.isEmpty())
        return Failed(error);
    error = Deliver(output, ExportTiled(format, map, TilesetFileName));
    if (error.isEmpty())
        return 0;
    // A picture that only this export needed goes with it.
    if (tilesetCreated)
        QFile::remove(tileset);
    return Failed(error);
}

const Command ExportEntry{
    "export",
    "  export FILE -o OUT.tmx|OUT.tmj     the map as a Tiled map, tileset picture beside it\n",
    [](QCommandLineParser &parser) {
        AddOutputOptions(parser);
        parser.setApplicationDescription(QStringLiteral(
            "Writes the map as a Tiled map: TMX for OUT.tmx, JSON for OUT.tmj or OUT.json. The tileset\n"
            "picture tessellon-tiles.png is written beside it. With -d, each map file NAME.cms becomes\n"
            "FOLDER/NAME.tmx (or .tmj), and the folder gets one tileset picture for all of them. -o - writes\n"
            "the map alone to standard output, without the tileset picture that it refers to."));
        parser.addOption(formatOption());
        parser.addPositionalArgument(QStringLiteral("export"), QStringLiteral("FILE...: the map files to export."),
                                     QStringLiteral("export FILE..."));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        return RunFileCommand(QStringLiteral("export"), parser, exportJob);
    },
};
