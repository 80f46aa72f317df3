// The Tiled formats without the command line: export and import of every
// map the reader accepts, the forms Tiled stores layers in, and the Tiled
// maps that are refused.

#include "maptestsupport.h"

#include "textproperty.h"
#include "tiledfile.h"

#include <QDir>
#include <QJsonDocument>
#include <QTest>

Q_DECLARE_METATYPE(TiledFormat)

namespace {

QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small map with one cell of each kind of content, exported.
QByteArray baseExport(TiledFormat format)
{
    TileMap map;
    map.name = QStringLiteral("Base");
    map.cells[0] = {1, 0, 2, QStringLiteral("MSG=Hi")};
    map.cells[1] = {0, 3, 1, {}};
    const QByteArray exported = ExportTiled(format, map, QStringLiteral("tiles.png"));
    // Compact JSON, so that the cases below can name what they change.
    return format == TiledFormat::Tmj ? QJsonDocument::fromJson(exported).toJson(QJsonDocument::Compact) : exported;
}

QByteArray zlibStream(const QByteArray &data)
{
    return qCompress(data).mid(4); // qCompress puts the length in front of the zlib stream
}

} // namespace

class tst_TiledFormat : public QObject
{
    Q_OBJECT

private slots:
    void randomMapsSurviveExportAndImport_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<bool>("loneCr");
        QTest::newRow("TMX") << TiledFormat::Tmx << false;
        QTest::newRow("JSON") << TiledFormat::Tmj << false;
        QTest::newRow("TMX, lone CRs in texts") << TiledFormat::Tmx << true;
        QTest::newRow("JSON, lone CRs in texts") << TiledFormat::Tmj << true;
    }
    void randomMapsSurviveExportAndImport()
    {
        QFETCH(TiledFormat, format);
        QFETCH(bool, loneCr);
        QRandomGenerator random(loneCr ? 13 : 7);
        for (int run = 0; run < 25; ++run) {
            const QByteArray file = randomMapFile(random, loneCr);
            TileMap read;
            QVERIFY2(readMap(file, read).ok(), file.left(200).constData());
            const QByteArray saved = savedMap(read);

            TileMap imported;
            QCOMPARE(ImportTiled(ExportTiled(format, read, QStringLiteral("tiles.png")), format, imported).reason, QString());
            QVERIFY2(imported == read, qPrintable(QString::number(run)));
            QCOMPARE(savedMap(imported), saved);
            // Without lone CRs the file is already as the editor saves it.
            if (!loneCr)
                QCOMPARE(saved, file);
        }
    }

    void corpusMapsSurviveExportAndImport_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<QByteArray>("file");
        const QDir corpus(QFINDTESTDATA("../../fuzz/corpus"));
        int loading = 0;
        for (const QString &name : corpus.entryList(QDir::Files)) {
            const QByteArray content = fileContent(corpus.filePath(name));
            TileMap map;
            if (!readMap(content, map).ok())
                continue;
            ++loading;
            QTest::addRow("%s, TMX", qPrintable(name)) << TiledFormat::Tmx << content;
            QTest::addRow("%s, JSON", qPrintable(name)) << TiledFormat::Tmj << content;
        }
        QVERIFY(loading >= 5);
    }
    void corpusMapsSurviveExportAndImport()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QByteArray, file);
        TileMap read;
        QVERIFY(readMap(file, read).ok());
        const QByteArray saved = savedMap(read);

        TileMap imported;
        QCOMPARE(ImportTiled(ExportTiled(format, read, QStringLiteral("tiles.png")), format, imported).reason, QString());
        QVERIFY(imported == read);
        QCOMPARE(savedMap(imported), saved);
    }

    void textProperties_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "MSG=Hello" << "event" << "MSG=Hello";
        QTest::newRow("empty") << "" << "event" << "";
        QTest::newRow("percent in plain text") << "MSG=50% off" << "event" << "MSG=50% off";
        QTest::newRow("tab and CR, which XML keeps") << "a\tb\rc" << "event" << "a\tb\rc";
        QTest::newRow("Windows-1252 letters") << QStringLiteral("Ch\u00e2teau \u20ac\u0081") << "event"
                                              << QStringLiteral("Ch\u00e2teau \u20ac\u0081");
        QTest::newRow("control character") << QStringLiteral("a\u0001b") << "eventEscaped" << "a%01b";
        QTest::newRow("NUL, percent and LF") << QString(QChar(0)) + QStringLiteral("%\n\u001f") << "eventEscaped"
                                             << "%00%25%0A%1F";
    }
    void textProperties()
    {
        QFETCH(QString, text);
        QFETCH(QString, name);
        QFETCH(QString, value);
        const TiledProperty property = TextProperty(QStringLiteral("event"), text);
        QCOMPARE(property.name, name);
        QCOMPARE(property.value, value);
        QVERIFY(IsTextProperty(property.name, QStringLiteral("event")));
        QCOMPARE(PropertyText(property, QStringLiteral("event")), std::optional<QString>(text));
    }

    void malformedEscapes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("no digits") << "a%";
        QTest::newRow("one digit") << "a%2";
        QTest::newRow("not hex") << "%G1";
        QTest::newRow("sign") << "%+1";
    }
    void malformedEscapes()
    {
        QFETCH(QString, value);
        const TiledProperty property{QStringLiteral("eventEscaped"), QStringLiteral("string"), value};
        QCOMPARE(PropertyText(property, QStringLiteral("event")), std::nullopt);
    }

    void layerDataForms_data()
    {
        QTest::addColumn<QString>("file");
        for (const char *name : {"layer-csv.tmx", "layer-base64.tmx", "layer-zlib.tmx", "layer-gzip.tmx", "layer-tiles.tmx",
                                 "layer-array.tmj", "layer-base64.tmj", "layer-zlib.tmj", "layer-gzip.tmj"})
            QTest::newRow(name) << QFINDTESTDATA(QStringLiteral("data/") + QLatin1String(name));
    }
    void layerDataForms()
    {
        QFETCH(QString, file);
        TileMap map;
        QCOMPARE(ImportTiledFile(file, map).reason, QString());
        QCOMPARE(map.name, QStringLiteral("Seed"));
        // The layers hold the tiles (7i mod 5) - 1, 0 being an empty cell.
        for (int i = 0; i < CellCount; ++i) {
            const int gid = i * 7 % 5;
            QCOMPARE(map.cells[i].FXType, qint16(gid == 0 ? EmptyTile : gid - 1));
        }
        QCOMPARE(map.cells[0], (MapCell{-7, EmptyTile, 3, QStringLiteral("MSG=a\u0001b%c\rd")}));
        QCOMPARE(map.cells[1], (MapCell{1, 1, 9, QStringLiteral("WARP=Cave 3,4 \u00e9\u20ac")}));
        QCOMPARE(map.cells[2], (MapCell{0, 3, 1, {}}));
    }

    // A check box in Tiled for 0 and 1; any other number stays a number. An
    // int 0 or 1, as files exported before walkable was a bool hold it, is
    // still read.
    void walkableForms_data()
    {
        QTest::addColumn<int>("walkable");
        QTest::addColumn<QByteArray>("exported");
        QTest::addColumn<QByteArray>("edited");
        QTest::newRow("1 as true") << 1 << QByteArray("type=\"bool\" value=\"true\"") << QByteArray();
        QTest::newRow("0 as false") << 0 << QByteArray("type=\"bool\" value=\"false\"") << QByteArray();
        QTest::newRow("2 as int") << 2 << QByteArray("type=\"int\" value=\"2\"") << QByteArray();
        QTest::newRow("-32768 as int") << -32768 << QByteArray("type=\"int\" value=\"-32768\"") << QByteArray();
        QTest::newRow("old int 1") << 1 << QByteArray("type=\"bool\" value=\"true\"") << QByteArray("type=\"int\" value=\"1\"");
        QTest::newRow("old int 0") << 0 << QByteArray("type=\"bool\" value=\"false\"") << QByteArray("type=\"int\" value=\"0\"");
    }
    void walkableForms()
    {
        QFETCH(int, walkable);
        QFETCH(QByteArray, exported);
        QFETCH(QByteArray, edited);
        TileMap map;
        map.cells[5].Walkable = qint16(walkable);
        QByteArray content = ExportTiled(TiledFormat::Tmx, map, QStringLiteral("tiles.png"));
        const QByteArray property = "<property name=\"walkable\" " + exported + "/>";
        const qsizetype at = content.indexOf(property, content.indexOf("<object id=\"6\""));
        QVERIFY2(at > 0 && at < content.indexOf("<object id=\"7\""), property.constData());
        if (!edited.isEmpty())
            content.replace(at, property.size(), "<property name=\"walkable\" " + edited + "/>");
        for (TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
            TileMap imported;
            const QByteArray input = format == TiledFormat::Tmx ? content : ExportTiled(format, map, QStringLiteral("tiles.png"));
            QCOMPARE(ImportTiled(input, format, imported).reason, QString());
            QCOMPARE(imported.cells[5].Walkable, qint16(walkable));
        }
    }

    void refused_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");
        const auto tmx = [](const char *name, const char *from, const QByteArray &to, const char *reason) {
            QTest::newRow(name) << TiledFormat::Tmx << QByteArray(from) << to << QString::fromUtf8(reason);
        };
        const auto tmj = [](const char *name, const char *from, const QByteArray &to, const char *reason) {
            QTest::newRow(name) << TiledFormat::Tmj << QByteArray(from) << to << QString::fromUtf8(reason);
        };
        tmx("TMX: not a map", "<map ", "<tileset ", "not a TMX map");
        tmx("TMX: isometric", "orientation=\"orthogonal\"", "orientation=\"isometric\"", "The map is isometric");
        tmx("TMX: infinite", "infinite=\"0\"", "infinite=\"1\"", "The map is infinite");
        tmx("TMX: wider map", "renderorder=\"right-down\" width=\"18\"", "renderorder=\"right-down\" width=\"20\"",
            "The map is 20 x 16 tiles");
        tmx("TMX: huge map", "height=\"16\" tilewidth", "height=\"2147483647\" tilewidth", "18 x 2147483647");
        tmx("TMX: larger tiles", "tilewidth=\"23\" tileheight=\"23\" infinite", "tilewidth=\"32\" tileheight=\"32\" infinite",
            "32 x 32 pixels");
        tmx("TMX: smaller layer", "name=\"Tiles\" width=\"18\"", "name=\"Tiles\" width=\"17\"", "\"Tiles\" is 17 x 16");
        tmx("TMX: zstd", "<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"zstd\">", "compressed with zstd");
        tmx("TMX: layer data in no known form", "encoding=\"csv\"", "encoding=\"hex\"", "stored as \"hex\"");
        tmx("TMX: 287 cells", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n", "287 cells");
        tmx("TMX: not a number", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\nx,", "\"x\", which is not a tile id");
        tmx("TMX: another tile", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n5,", "holds the tile 5");
        tmx("TMX: absurd tile id", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n99999999999,", "not a tile id");
        tmx("TMX: external tileset", "<tileset firstgid=\"1\"", "<tileset firstgid=\"1\" source=\"tiles.tsx\"",
            "The tileset is kept in the file \"tiles.tsx\", which is not read here");
        tmx("TMX: eight tiles", "tilecount=\"4\"", "tilecount=\"8\"", "has 8 tiles");
        tmx("TMX: second tileset", "<layer ", "<tileset firstgid=\"5\" name=\"more\"/>\n <layer ", "2 tilesets");
        tmx("TMX: object off the corner", "<object id=\"1\" name=\"0,0\" type=\"message\" x=\"0\"", "<object id=\"1\" x=\"5\"", "not on the corner");
        tmx("TMX: object outside the map", "<object id=\"1\" name=\"0,0\" type=\"message\" x=\"0\"", "<object id=\"1\" x=\"414\"", "not on the corner");
        tmx("TMX: two objects on one cell", "<object id=\"2\" name=\"1,0\" x=\"23\"", "<object id=\"2\" x=\"0\"", "1 and 2 both stand for cell 0");
        tmx("TMX: unknown cell property", "<property name=\"layer\" type=\"int\" value=\"2\"/>",
            "<property name=\"layer\" type=\"int\" value=\"2\"/><property name=\"note\" value=\"x\"/>", "\"note\" of cell 0");
        tmx("TMX: unknown map property", "<property name=\"name\"", "<property name=\"author\"", "\"author\"");
        tmx("TMX: walkable beyond 16 bits", "<property name=\"walkable\" type=\"bool\" value=\"true\"/>",
            "<property name=\"walkable\" type=\"int\" value=\"40000\"/>", "\"40000\", not a whole number");
        tmx("TMX: layer with leading zero", "<property name=\"layer\" type=\"int\" value=\"2\"/>",
            "<property name=\"layer\" type=\"int\" value=\"02\"/>", "\"02\", not a whole number");
        tmx("TMX: two-digit layer with an event", "<property name=\"layer\" type=\"int\" value=\"2\"/>",
            "<property name=\"layer\" type=\"int\" value=\"12\"/>", "has an event and the layer 12");
        tmx("TMX: malformed escape", "<property name=\"event\" value=\"MSG=Hi\"/>",
            "<property name=\"eventEscaped\" value=\"MSG=%G1\"/>", "two hex digits");
        tmx("TMX: event twice", "<property name=\"event\" value=\"MSG=Hi\"/>",
            "<property name=\"event\" value=\"MSG=Hi\"/><property name=\"eventEscaped\" value=\"x\"/>", "given twice");
        tmx("TMX: second tile layer with tiles", " <objectgroup",
            " <layer id=\"3\" name=\"More\" width=\"18\" height=\"16\"><data encoding=\"base64\">"
                + QByteArray(288 * 4, '\1').toBase64() + "</data></layer>\n <objectgroup",
            "\"Tiles\" and \"More\" both hold tiles");
        tmx("TMX: image layer", " <objectgroup", " <imagelayer id=\"3\" name=\"Picture\"/>\n <objectgroup",
            "The layer \"Picture\" is an image layer, which a Tessellon map does not have.");
        tmx("TMX: group layer", " <objectgroup", " <group id=\"3\" name=\"Folder\"/>\n <objectgroup",
            "The layer \"Folder\" is a group layer, which a Tessellon map does not have.");
        tmx("TMX: other object layer", " <objectgroup",
            " <objectgroup id=\"4\" name=\"Notes\"><object id=\"300\" x=\"1\" y=\"1\"/></objectgroup>\n <objectgroup",
            "\"Notes\" is not part of a Tessellon map");
        tmx("TMX: zlib bomb", "<data encoding=\"csv\">",
            "<data encoding=\"base64\" compression=\"zlib\">" + zlibStream(QByteArray(1 << 24, '\0')).toBase64()
                + "</data><data encoding=\"csv\">",
            "unpacks to more than the 288 cells");
        tmx("TMX: damaged gzip", "<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAA</data><data encoding=\"csv\">",
            "damaged or cut short");
        tmx("TMX: malformed base64", "<data encoding=\"csv\">", "<data encoding=\"base64\">A*A</data><data encoding=\"csv\">",
            "base64 data is malformed");
        tmx("TMX: cut short", "</map>", "", "Premature end of document");
        tmx("TMX: entity bomb", "<map ",
            "<!DOCTYPE map [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
            "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
            "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
            "<map unused=\"&d;\" ",
            "document type declaration");
        // Unclosed elements by the million would fill gigabytes before the end.
        tmx("TMX: elements nested without end", " <objectgroup", "<group>" + QByteArray("<g>").repeated(1'000'000),
            "nested more than 64 deep");
        tmx("TMX: deep nesting in a property", "<property name=\"layer\" type=\"int\" value=\"2\"/>",
            "<property name=\"layer\" type=\"int\" value=\"2\">" + QByteArray("<i>").repeated(70)
                + QByteArray("</i>").repeated(70) + "</property>",
            "nested more than 64 deep");
        tmj("JSON: arrays nested without end", "\"layers\":[", "\"unused\":" + QByteArray("[").repeated(100'000) + ",\"layers\":[",
            "too deeply nested");
        tmj("JSON: an array", "", "[1, 2]", "not a Tiled JSON map");
        tmj("JSON: a tileset", "\"type\":\"map\"", "\"type\":\"tileset\"", "not a Tiled JSON map");
        tmj("JSON: hexagonal", "\"orientation\":\"orthogonal\"", "\"orientation\":\"hexagonal\"", "The map is hexagonal");
        tmj("JSON: infinite", "\"infinite\":false", "\"infinite\":true", "The map is infinite");
        tmj("JSON: huge map", "\"height\":16,\"infinite\"", "\"height\":1e300,\"infinite\"", "is not a whole number");
        tmj("JSON: tile id with a fraction", "\"data\":[1,", "\"data\":[1.5,", "not a tile id");
        tmj("JSON: negative tile id", "\"data\":[1,", "\"data\":[-1,", "not a tile id");
        tmj("JSON: 289 cells", "\"data\":[1,", "\"data\":[1,1,", "289 tiles");
        tmj("JSON: zstd", "\"data\":[1,", "\"compression\":\"zstd\",\"data\":\"AAAA\",\"encoding\":\"base64\",\"unused\":[1,",
            "compressed with zstd");
        tmj("JSON: six tiles", "\"tilecount\":4", "\"tilecount\":6", "has 6 tiles");
        tmj("JSON: walkable with a fraction", "{\"name\":\"walkable\",\"type\":\"bool\",\"value\":true}",
            "{\"name\":\"walkable\",\"type\":\"int\",\"value\":1.5}", "\"1.5\", not a whole number");
        tmj("JSON: layers not an array", "\"layers\":[", "\"layers\":7,\"unused\":[", "\"layers\" is not an array");
        tmj("JSON: image layer", "{\"data\"", "{\"type\":\"imagelayer\",\"name\":\"Picture\"},{\"data\"",
            "The layer \"Picture\" is an image layer");
        tmj("JSON: group layer", "{\"data\"", "{\"type\":\"group\",\"name\":\"Folder\"},{\"data\"",
            "The layer \"Folder\" is a group layer");
        tmj("JSON: cut short", "\"version\"", "", "The JSON is malformed");
    }
    void refused()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        QByteArray content = from.isEmpty() ? QByteArray() : baseExport(format);
        const qsizetype at = content.indexOf(from);
        QVERIFY2(at >= 0, from.constData());
        content.replace(at, from.size(), to);
        if (to.isEmpty() && !from.startsWith('<'))
            content.truncate(at); // cut the file short there

        TileMap map;
        const QString error = ImportTiled(content, format, map).reason;
        QVERIFY2(!error.isEmpty(), "imported");
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    }
};

QTEST_GUILESS_MAIN(tst_TiledFormat)
#include "tst_tiledformat.moc"
