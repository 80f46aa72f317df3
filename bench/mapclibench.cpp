// tessellon-map's commands on a full map (288 cells with 100-character
// events), each beside the plainest way to move the same bytes.

#include "benchpair.h"
#include "editorfixture.h"

#include "map/currentmap.h"
#include "map/mapread.h"
#include "map/mapwrite.h"
#include "mappictures/drawnpictures.h"
#include "render/mappicture.h"
#include "tessellon-map/checkcommand.h"
#include "tessellon-map/exportcommand.h"
#include "tessellon-map/importcommand.h"
#include "tessellon-map/rendercommand.h"
#include "tiled/tiledfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// The folder is made on first use under the current directory and shared by these benchmarks.
// QTemporaryDir removes it with its contents when the static is destroyed at exit.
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
    // The map file has to be written first, since both exports read it. Later calls return the
    // stored path, so benchmarks can call this before their loop without writing the files again.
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

// Each step runs only if the one before succeeded. QSaveFile writes to a temporary file and puts
// it in place on commit(), so a short write leaves an earlier file at path as it was.
bool saveBytes(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

void check(benchmark::State &state)
{
    // Fetched before the loop, so making the map on first use is not timed. The other benchmarks
    // here prepare their input in the same place.
    const QStringList maps{fullMap()};
    for (auto _ : state) {
        if (CheckMaps(maps) != 0)
            state.SkipWithError("check failed");
    }
}

// The file is opened anew in each iteration, so the floor includes opening it and allocating the
// buffer as well as reading.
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
    // Built once outside the loop, so the time is that of rendering with pictures already at hand.
    const DrawnPictures pictures;
    for (auto _ : state) {
        if (RenderMap(path, workFile("rendered.png"), 1, 0, pictures) != 0)
            state.SkipWithError("render failed");
    }
}

// The same picture, already drawn, only encoded and saved.
void savePicture(benchmark::State &state)
{
    // Reading the map and drawing the picture stay outside the loop, so only encoding and saving
    // are left to time. Comparing this with render() shows what reading and drawing add.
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
    // Called only for the files it makes; the path it returns is that of the map file, while this
    // needs the TMX beside it.
    fullMap();
    const QByteArray bytes = fileBytes(workFile("full.tmx"));
    for (auto _ : state) {
        if (!saveBytes(workFile("saved.tmx"), bytes))
            state.SkipWithError("save failed");
    }
}

// Each iteration reads the TMX again and writes over the same imported.cms, which the JSON import
// uses too. Benchmarks run one after another, so the two do not meet.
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
    // The map file's bytes are read once, as the result of an import that is only to be saved. The
    // TMX is read inside the loop, because an import has to read it each time.
    const QByteArray cms = fileBytes(fullMap());
    for (auto _ : state) {
        QXmlStreamReader xml(fileBytes(workFile("full.tmx")));
        // atEnd() also becomes true after a parse error, so the loop ends on malformed XML, and
        // hasError() below tells the two cases apart.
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

// The JSON counterpart of tokeniseSameTmx(): the parser builds the whole document, nothing looks
// at its values, and the same map bytes are saved.
void parseSameTmj(benchmark::State &state)
{
    const QByteArray cms = fileBytes(fullMap());
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(fileBytes(workFile("full.tmj"))));
        if (!saveBytes(workFile("saved.cms"), cms))
            state.SkipWithError("save failed");
    }
}

// A file of junk just within import's size bound: head, unit over and over,
// then tail. Made once.
QString junkFile(const char *name, const QByteArray &head, const QByteArray &unit, const QByteArray &tail)
{
    const QString path = workFile(name);
    // The folder is new for each run of the program, so a file of this name was made earlier in
    // this run and can be used again.
    if (QFileInfo::exists(path))
        return path;
    QFile file(path);
    // Writing in blocks of about 64 KiB keeps the whole junk out of memory: "1," is repeated
    // 32,768 times. unit must hold from 1 to 65,536 bytes; an empty one would divide by zero, and
    // a longer one would give an empty block that never uses up room.
    const QByteArray block = unit.repeated(64 * 1024 / unit.size());
    qint64 room = LargestTiledFile - head.size() - tail.size();
    bool written = file.open(QIODevice::WriteOnly) && file.write(head) == head.size();
    for (; written && room >= block.size(); room -= block.size())
        written = file.write(block) == block.size();
    // Less than one block of room is left, and only whole units go into it. The file therefore
    // ends less than one unit below the bound, and no number or base64 group is cut in two. With
    // 10 bytes left, "AAAA" fits twice and 2 bytes stay unused.
    written = written && file.write(unit.repeated(room / unit.size()) + tail) > 0;
    if (!written)
        qFatal("cannot write the junk file %s", name);
    return path;
}

// The full map's TMX with its CSV tile layer run on for 64 MiB.
QString csvJunk()
{
    fullMap();
    const QByteArray tmx = fileBytes(workFile("full.tmx"));
    const QByteArray data = "<data encoding=\"csv\">";
    // Keeps the export up to and including the opening data tag; the real cell list is dropped and
    // the file goes on from the closing tag. The single 1 before that tag keeps the list from
    // ending in a comma. Both tags must occur in the export exactly as written here.
    const qsizetype start = tmx.indexOf(data) + data.size();
    return junkFile("junk-csv.tmx", tmx.first(start), "1,", "1" + tmx.sliced(tmx.indexOf("</data>")));
}

// The comment opens in the head and closes in the tail, so a parser meets all the filler as one
// token before it reaches the map element.
QString commentJunk()
{
    return junkFile("junk-comment.tmx", "<?xml version=\"1.0\"?>\n<!--", "x", "-->\n<map/>\n");
}

QString base64Junk()
{
    // The header describes an 18 x 16 map of 23-pixel tiles, so what is wrong is the amount of
    // tile data. Units of four characters keep the base64 length a multiple of four, and no
    // padding is needed.
    return junkFile("junk-base64.tmj",
                    "{\"type\":\"map\",\"orientation\":\"orthogonal\",\"width\":18,\"height\":16,\"tilewidth\":23,"
                    "\"tileheight\":23,\"layers\":[{\"type\":\"tilelayer\",\"name\":\"Tiles\",\"width\":18,\"height\":16,"
                    "\"encoding\":\"base64\",\"data\":\"",
                    "AAAA", "\"}]}");
}

// Here a successful import is the error. It calls ImportTiledFile() directly, so nothing is saved,
// and each iteration starts from a new map.
void refuse(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        TileMap map;
        if (ImportTiledFile(path, map).ok())
            state.SkipWithError("junk imported");
    }
}

void readJunk(benchmark::State &state, const QString &path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(file.readAll());
    }
}

// The path argument is worked out before the loop is entered, so building the junk file is not
// timed. Whichever of the two benchmarks runs first makes the file and the other finds it there.
void refuseCsvJunk(benchmark::State &state) { refuse(state, csvJunk()); }
void readCsvJunk(benchmark::State &state) { readJunk(state, csvJunk()); }
void refuseCommentJunk(benchmark::State &state) { refuse(state, commentJunk()); }
void readCommentJunk(benchmark::State &state) { readJunk(state, commentJunk()); }
void refuseBase64Junk(benchmark::State &state) { refuse(state, base64Junk()); }
void readBase64Junk(benchmark::State &state) { readJunk(state, base64Junk()); }

} // namespace

QList<BenchPair> mapCliBenchmarks()
{
    // Each entry gives the title, the floor's title, the measured function and its floor, in that
    // order. None names a goal, so these pairs keep the default one.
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
        // Junk just within the size bound, which import must refuse quickly
        // and without memory beyond a few times its size.
        {QStringLiteral("import refuses a 64 MiB TMX of CSV tile ids"), QStringLiteral("read the same file"), refuseCsvJunk,
         readCsvJunk},
        {QStringLiteral("import refuses a 64 MiB TMX of one comment"), QStringLiteral("read the same file"),
         refuseCommentJunk, readCommentJunk},
        {QStringLiteral("import refuses a 64 MiB JSON map of base64 tile data"), QStringLiteral("read the same file"),
         refuseBase64Junk, readBase64Junk},
    };
}
