#include "commands.h"

#include "mappicture.h"
#include "toolio.h"

#include "map/mapfile.h"
#include "tiledfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

const QString TilesetFileName = QStringLiteral("tessellon-tiles.png");

namespace {

int failed(const QString &line)
{
    Complain(line);
    return 1;
}

// Every exported map refers to the same picture; it is written only when
// missing or different, so maps exported into one folder share it.
QString saveTilesetBeside(const QString &output)
{
    const QString fileName = QFileInfo(output).dir().filePath(TilesetFileName);
    const QByteArray png = PngBytes(TilesetPicture());
    QFile existing(fileName);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == png)
        return {};
    return SaveContent(fileName, png);
}

} // namespace

int CheckMaps(const QStringList &fileNames)
{
    int status = 0;
    for (const QString &fileName : fileNames) {
        const QString error = ReadMapForTool(fileName);
        if (!error.isEmpty()) {
            Complain(error);
            status = 1;
        }
    }
    return status;
}

int RenderMap(const QString &fileName, const QString &output, int factor, int size)
{
    const QString error = ReadMapForTool(fileName);
    if (!error.isEmpty())
        return failed(error);
    const QImage picture = size > 0 ? Fitted(MapPicture(), size) : Enlarged(MapPicture(), factor);
    const QString saved = SaveContent(output, PngBytes(picture));
    return saved.isEmpty() ? 0 : failed(saved);
}

int ExportMap(const QString &fileName, const QString &output)
{
    const auto format = TiledFormatOf(output);
    if (!format)
        return failed(output + QStringLiteral(": The name does not end in .tmx, .tmj or .json."));
    QString error = ReadMapForTool(fileName);
    if (error.isEmpty())
        error = saveTilesetBeside(output);
    if (error.isEmpty())
        error = SaveContent(output, ExportTiled(*format, TilesetFileName));
    return error.isEmpty() ? 0 : failed(error);
}

int ImportMap(const QString &fileName, const QString &output)
{
    int line = 0;
    const QString error = ImportTiledFile(fileName, &line);
    if (!error.isEmpty())
        return failed(line > 0 ? QStringLiteral("%1:%2: %3").arg(fileName).arg(line).arg(error)
                               : fileName + QStringLiteral(": ") + error);
    const MapFileResult saved = WriteMapFile(output);
    return saved.ok() ? 0 : failed(output + QStringLiteral(": ") + saved.error);
}
