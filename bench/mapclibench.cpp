// tessellon-map's commands on a full map (288 cells with 100-character
// events), each beside the plainest way to move the same bytes.

#include "benchpair.h"
#include "editorfixture.h"

#include "commands.h"
#include "map/currentmap.h"
#include "map/mapfile.h"
#include "render/mappicture.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

const QTemporaryDir &workDir()
{
    static const QTemporaryDir dir(QDir::currentPath() + QStringLiteral("/bench-XXXXXX"));
    return dir;
}

QString workFile(const char *name)
{
    return workDir().filePath(QLatin1String(name));
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The full map as a map file, and exported as TMX and JSON, made once.
QString fullMap()
{
    static const QString path = [] {
        fillMapWithEvents();
        const QString cms = workFile("full.cms");
        if (!WriteMapFile(cms, CurrentMap()).ok() || ExportMap(cms, workFile("full.tmx"), TiledFormat::Tmx) != 0
            || ExportMap(cms, workFile("full.tmj"), TiledFormat::Tmj) != 0)
            qFatal("cannot write the benchmark maps");
        return cms;
    }();
    return path;
}

bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void check(benchmark::State &state)
{
    const QStringList maps{fullMap()};
    for (auto _ : state) {
        if (CheckMaps(maps) != 0)
            state.SkipWithError("check failed");
    }
}

void readSameBytes(benchmark::State &state)
{
    const QString path = fullMap();
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.readAll());
    }
}

void render(benchmark::State &state)
{
    const QString path = fullMap();
    for (auto _ : state) {
        if (RenderMap(path, workFile("rendered.png"), 1, 0) != 0)
            state.SkipWithError("render failed");
    }
}

// The same picture, already drawn, only encoded and saved.
void savePicture(benchmark::State &state)
{
    TileMap map;
    ReadMapFile(fullMap(), map);
    const QImage picture = MapPicture(map.cells);
    for (auto _ : state) {
        QSaveFile file(workFile("picture.png"));
        if (!file.open(QIODevice::WriteOnly) || !QImageWriter(&file, "png").write(picture) || !file.commit())
            state.SkipWithError("save failed");
    }
}

void exportTmx(benchmark::State &state)
{
    const QString path = fullMap();
    for (auto _ : state) {
        if (ExportMap(path, workFile("exported.tmx"), TiledFormat::Tmx) != 0)
            state.SkipWithError("export failed");
    }
}

void saveSameTmx(benchmark::State &state)
{
    fullMap();
    const QByteArray bytes = fileBytes(workFile("full.tmx"));
    for (auto _ : state) {
        if (!saveBytes(workFile("saved.tmx"), bytes))
            state.SkipWithError("save failed");
    }
}

void importTmx(benchmark::State &state)
{
    fullMap();
    for (auto _ : state) {
        if (ImportMap(workFile("full.tmx"), workFile("imported.cms"), false) != 0)
            state.SkipWithError("import failed");
    }
}

// The least an import does: read the file and every XML token of it without
// looking at any, then save the map file's bytes the same way.
void tokeniseSameTmx(benchmark::State &state)
{
    const QByteArray cms = fileBytes(fullMap());
    for (auto _ : state) {
        QXmlStreamReader xml(fileBytes(workFile("full.tmx")));
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError() || !saveBytes(workFile("saved.cms"), cms))
            state.SkipWithError("XML error or save failed");
    }
}

void importTmj(benchmark::State &state)
{
    fullMap();
    for (auto _ : state) {
        if (ImportMap(workFile("full.tmj"), workFile("imported.cms"), false) != 0)
            state.SkipWithError("import failed");
    }
}

void parseSameTmj(benchmark::State &state)
{
    const QByteArray cms = fileBytes(fullMap());
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(fileBytes(workFile("full.tmj"))));
        if (!saveBytes(workFile("saved.cms"), cms))
            state.SkipWithError("save failed");
    }
}

} // namespace

QList<BenchPair> mapCliBenchmarks()
{
    return {
        {QStringLiteral("tessellon-map check, per map"), QStringLiteral("read the same bytes, no parsing"), check,
         readSameBytes},
        {QStringLiteral("tessellon-map render (read, draw, PNG through QSaveFile)"),
         QStringLiteral("the drawn picture only encoded as PNG and saved the same way"), render, savePicture},
        {QStringLiteral("tessellon-map export to TMX (tileset picture unchanged)"),
         QStringLiteral("save the same TMX bytes through QSaveFile"), exportTmx, saveSameTmx},
        {QStringLiteral("tessellon-map import from TMX"),
         QStringLiteral("read the same TMX, walk its XML tokens, save the map file's bytes through QSaveFile"), importTmx, tokeniseSameTmx},
        {QStringLiteral("tessellon-map import from JSON"),
         QStringLiteral("read the same JSON into a QJsonDocument, save the map file's bytes through QSaveFile"), importTmj, parseSameTmj},
    };
}
