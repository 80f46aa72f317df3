#include "commands.h"

#include "complain.h"
#include "output.h"
#include "toolline.h"
#include "toolpictures.h"

#include "map/mapwrite.h"
#include "map/wholefile.h"
#include "render/mappicture.h"
#include "tiled/tiledfile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

const QString TilesetFileName = QStringLiteral("tessellon-tiles.png");

namespace {

int failed(const QString &line)
{
    Complain(line);
    return 1;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Why output cannot be written, before anything is: a folder, a device or
// a pipe, or the input itself under any name.
QString unfitOutput(const QString &input, const QString &output)
{
    if (output == StandardOutput)
        return {};
    if (const QString reason = NotPlainFileReason(output); !reason.isEmpty())
        return output + QStringLiteral(": ") + reason;
    if (sameFile(input, output))
        return output + QStringLiteral(": This is the input file; the result needs a file of its own.");
    return {};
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
    const QByteArray png = PngBytes(TilesetPicture());
    QFile existing(fileName);
    created = !existing.exists();
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == png)
        return {};
    return SaveContent(fileName, png);
}

// Writes the map read from input to output, a file or standard output. A
// text that a map file cannot hold is the input's fault, and named as such.
int writeMap(const QString &input, const TileMap &map, const QString &output)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    MapResult written = WriteMap(buffer, map);
    if (!written.ok()) {
        written.file = input;
        return failed(ToolLine(written));
    }
    const QString error = Deliver(output, buffer.data());
    return error.isEmpty() ? 0 : failed(error);
}

} // namespace

int CheckMaps(const QStringList &fileNames)
{
    int status = 0;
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

int RenderMap(const QString &fileName, const QString &output, int factor, int size)
{
    TileMap map;
    QString error = unfitOutput(fileName, output);
    if (error.isEmpty())
        error = ReadMapForTool(fileName, map);
    if (!error.isEmpty())
        return failed(error);
    const QImage picture = size > 0 ? Fitted(MapPicture(map.cells), size) : Enlarged(MapPicture(map.cells), factor);
    const QString saved = Deliver(output, PngBytes(picture));
    return saved.isEmpty() ? 0 : failed(saved);
}

int ExportMap(const QString &fileName, const QString &output, TiledFormat format)
{
    // Standard output carries the map alone; a file gets the picture beside it.
    const QString tileset = output == StandardOutput ? QString() : tilesetBeside(output);
    QString error = unfitOutput(fileName, output);
    if (error.isEmpty() && !tileset.isEmpty())
        error = unfitTileset(tileset);
    if (error.isEmpty() && !tileset.isEmpty())
        error = unfitOutput(fileName, tileset);
    TileMap map;
    if (error.isEmpty())
        error = ReadMapForTool(fileName, map);
    bool tilesetCreated = false;
    if (error.isEmpty() && !tileset.isEmpty())
        error = saveTileset(tileset, tilesetCreated);
    if (!error.isEmpty())
        return failed(error);
    error = Deliver(output, ExportTiled(format, map, TilesetFileName));
    if (error.isEmpty())
        return 0;
    // A picture that only this export needed goes with it.
    if (tilesetCreated)
        QFile::remove(tileset);
    return failed(error);
}

int ImportMap(const QString &fileName, const QString &output, bool strict)
{
    if (const QString unfit = unfitOutput(fileName, output); !unfit.isEmpty())
        return failed(unfit);
    TileMap map;
    const MapResult imported = ImportTiledFile(fileName, map);
    if (!imported.ok())
        return failed(ToolLine(imported));
    // Nothing is filled in without a word; under --strict not at all.
    for (const QString &note : imported.notes)
        Complain(strict ? QStringLiteral("%1: %2 (refused: --strict)").arg(fileName, note)
                        : QStringLiteral("%1: note: %2").arg(fileName, note));
    if (strict && !imported.notes.isEmpty())
        return 1;
    return writeMap(fileName, map, output);
}
