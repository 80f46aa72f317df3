// The Tiled formats without the command line: export and import of every
// map the reader accepts, the forms Tiled stores layers in, and the Tiled
// maps that are refused.

#include "maptestsupport.h"

#include "map/mapsize.h"
#include "tiled/textproperty.h"
#include "tiled/tiledfile.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QJsonDocument>
#include <QTest>

#include <zlib.h>

// Sends maps through ExportTiled and ImportTiled in memory and compares what comes back, both as a
// TileMap and as the bytes that savedMap writes for it. The refusals and the notes start from one
// small exported map, change a piece of its text and then look at the reason, notes, file and line
// in the MapResult. Qt Test calls a slot ending in _data first, and the slot of the same name then
// runs once for each row, fetching its columns by name. The metatype declarations here let a
// format and an optional byte array be such columns.
Q_DECLARE_METATYPE(TiledFormat)
Q_DECLARE_METATYPE(std::optional<QByteArray>)

namespace {

// A small map with one cell of each kind of content, exported.
QByteArray baseExport(TiledFormat format)
{
    TileMap map;
    map.name = QStringLiteral("Base");
    // The fields are walkable flag, tile, layer and event. A tile is exported as its number plus
    // 1, because 0 stands for an empty cell, so tiles 0 and 3 make the layer data begin with
    // "1,4,". Many cases below search for exactly that text, and for walkable true, layer 2 and
    // the event "MSG=Hi", so changing these two cells means changing those cases too.
    map.cells[0] = {1, 0, 2, QStringLiteral("MSG=Hi")};
    map.cells[1] = {0, 3, 1, {}};
    const QByteArray exported = ExportTiled(format, map, QStringLiteral("tiles.png"));
    // Compact JSON, so that the cases below can name what they change.
    return format == TiledFormat::Tmj ? QJsonDocument::fromJson(exported).toJson(QJsonDocument::Compact) : exported;
}

// The exported file with the first from replaced by to; empty when from is
// missing, so that a case cannot pass without its edit.
QByteArray edited(TiledFormat format, const QByteArray &from, const QByteArray &to)
{
    QByteArray content = baseExport(format);
    // The search stops at the first match, so from has to carry enough of its surroundings to hit
    // the intended place. For example, width="18" stands in both the map element and the layer
    // element.
    const qsizetype at = content.indexOf(from);
    return at < 0 ? QByteArray() : content.replace(at, from.size(), to);
}

// The tileset file as Tiled's "Export Tileset" writes it.
QByteArray tilesetFile()
{
    return fileContent(QFINDTESTDATA("data/tessellon.tsx"));
}

QByteArray zlibStream(const QByteArray &data)
{
    return qCompress(data).mid(4); // qCompress puts the length in front of the zlib stream
}

// The same data as a gzip member: its header, the raw deflate stream, the
// CRC and the length.
QByteArray gzipStream(const QByteArray &data)
{
    const QByteArray zlib = zlibStream(data);
    // The ten header bytes are the two magic bytes, method 8 for deflate, no flags, four zero
    // bytes of time, no extra flags and the system byte. The length 10 has to be given, since the
    // literal contains NUL bytes and would otherwise end at the first of them.
    QByteArray gzip("\x1f\x8b\x08\0\0\0\0\0\0\x03", 10);
    // A zlib stream wraps the deflate data in a 2-byte header and a 4-byte checksum. Starting at 2
    // and taking 6 bytes less than the whole leaves the deflate data alone, which is what a gzip
    // member holds.
    gzip += zlib.mid(2, zlib.size() - 6);
    // The checksum covers the data before compression, not the compressed bytes.
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())));
    // Both trailer fields are written lowest byte first, as gzip requires. A length of 288 * 4 =
    // 1152 is 0x480 and becomes the bytes 80 04 00 00.
    for (quint32 value : {crc, quint32(data.size())})
        for (int shift = 0; shift < 32; shift += 8)
            gzip += char(value >> shift & 0xff);
    return gzip;
}

} // namespace

// The class has no fields. Each test builds its own maps and file contents, so the slots do not
// depend on the order in which they run.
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
        // A fixed seed makes a failing run repeatable. The TMX row and the JSON row with the same
        // loneCr value also get the same 25 map files, so a failure in one of them alone points at
        // that format.
        QRandomGenerator random(loneCr ? 13 : 7);
        for (int run = 0; run < 25; ++run) {
            const QByteArray file = randomMapFile(random, loneCr);
            TileMap read;
            QVERIFY2(readMap(file, read).ok(), file.left(200).constData());
            // Saved before the round trip, because a map file with lone CRs in its texts need not
            // equal what the editor writes for it. The imported map is compared with this form and
            // not with the file.
            const QByteArray saved = savedMap(read);

            TileMap imported;
            // Comparing the reason with an empty string, instead of asking ok(), prints the
            // importer's message when the test fails.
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
            // The corpus also holds inputs that the map reader refuses. They have no map to export
            // and give no row.
            if (!readMap(content, map).ok())
                continue;
            // Counts files, not rows, since each file that loads adds one TMX row and one JSON
            // row.
            ++loading;
            QTest::addRow("%s, TMX", qPrintable(name)) << TiledFormat::Tmx << content;
            QTest::addRow("%s, JSON", qPrintable(name)) << TiledFormat::Tmj << content;
        }
        // If the corpus folder moved, or the reader began to refuse its files, few rows or none
        // would be left and little would be tested. The lower bound turns that into a failure.
        QVERIFY(loading >= 5);
    }
    void corpusMapsSurviveExportAndImport()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QByteArray, file);
        TileMap read;
        // The row carries the file's bytes and not the map read from them, so the file is read
        // again here. It has to succeed, as the data slot kept just the files that load.
        QVERIFY(readMap(file, read).ok());
        const QByteArray saved = savedMap(read);

        TileMap imported;
        QCOMPARE(ImportTiled(ExportTiled(format, read, QStringLiteral("tiles.png")), format, imported).reason, QString());
        QVERIFY(imported == read);
        QCOMPARE(savedMap(imported), saved);
    }

    // The largest map a map file may hold, its texts of the character that
    // grows most: a '"' becomes "&quot;" in XML (a control character in
    // each event makes it an escaped text too), and a control character
    // "%01" in JSON, as long as any character there. It stays within what
    // import reads, in a few seconds.
    void largestMapsSurviveExportAndImport_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<char>("filler");
        QTest::newRow("TMX, quotes") << TiledFormat::Tmx << '"';
        QTest::newRow("JSON, control characters") << TiledFormat::Tmj << '\x01';
    }
    void largestMapsSurviveExportAndImport()
    {
        QFETCH(TiledFormat, format);
        QFETCH(char, filler);
        const QByteArray cellStart = "0:1:1,\x01";
        // The 2 bytes set aside are the CRLF after the map name. The rest is split evenly over the
        // 288 cells and rounded down, so the length left for the name can be 0 but not negative.
        const qint64 lineSize = (LargestMapFile - 2) / CellCount;
        // The line start of 7 bytes and the CRLF count towards lineSize, and the filler takes what
        // remains. The control character is part of the event and forces its escaped form.
        const QByteArray line = cellStart + QByteArray(lineSize - cellStart.size() - 2, filler) + "\r\n";
        const QByteArray file = QByteArray(LargestMapFile - CellCount * lineSize - 2, filler) + "\r\n" + line.repeated(CellCount);
        QCOMPARE(file.size(), LargestMapFile);
        TileMap read;
        QVERIFY(readMap(file, read).ok());

        const QByteArray exported = ExportTiled(format, read, QStringLiteral("tiles.png"));
        // Import reads no file above LargestTiledFile, so an export beyond it could not be brought
        // back. On failure the message gives the size reached, which shows how far the limit is
        // off.
        QVERIFY2(exported.size() <= LargestTiledFile, qPrintable(QString::number(exported.size())));
        TileMap imported;
        QCOMPARE(ImportTiled(exported, format, imported).reason, QString());
        // Compared with the original file itself and not with a saved form, since its lines
        // already end in CRLF and its texts hold no lone CR.
        QCOMPARE(savedMap(imported), file);
    }

    // What an export adds around the texts stays within LargestTiledFrame:
    // every number at its longest, every cell with a one-character event
    // (an escaped one), a tileset picture at the end of a long path.
    void theFrameAroundTheTextsIsBounded_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::newRow("TMX") << TiledFormat::Tmx;
        QTest::newRow("JSON") << TiledFormat::Tmj;
    }
    void theFrameAroundTheTextsIsBounded()
    {
        QFETCH(TiledFormat, format);
        TileMap map;
        map.name = QStringLiteral("\x01");
        // -32768 is the longest 16-bit number, with six characters, and tile 3 is the last of the
        // four. The layer stays at one digit because import refuses a longer one on a cell with an
        // event.
        map.cells.fill({-32768, 3, 9, QStringLiteral("\x01")});
        // Gives a picture path of 4000 + 10 = 4010 characters.
        const QString picture = QString(4000, u'd') + QStringLiteral("/tiles.png");
        // One character in the name and in each of the 288 events, counted at 6 bytes each, the
        // length of "&quot;": 6 * 289 = 1734 bytes. The limit being checked is thus 6 bytes for
        // each character of text plus LargestTiledFrame for everything around it.
        const qint64 texts = 6 * (1 + CellCount);
        QVERIFY(ExportTiled(format, map, picture).size() - texts <= LargestTiledFrame);
    }

    // The property's name tells which form its value has. Text that XML can hold goes as it is
    // under "event". Any other text goes under "eventEscaped", where unsuitable characters become
    // a percent sign and two hex digits. In that form a percent sign in the text has to be escaped
    // too, or reading back could not tell it from an escape. In the plain form it stays untouched.
    void textProperties_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "MSG=Hello" << "event" << "MSG=Hello";
        QTest::newRow("empty") << "" << "event" << "";
        QTest::newRow("percent in plain text") << "MSG=50% off" << "event" << "MSG=50% off";
        QTest::newRow("tab and CR, which XML keeps") << "a\tb\rc" << "event" << "a\tb\rc";
        // U+0081 is a control character as well, but one that XML allows, so this text keeps the
        // plain form.
        QTest::newRow("Windows-1252 letters") << QStringLiteral("Ch\u00e2teau \u20ac\u0081") << "event"
                                              << QStringLiteral("Ch\u00e2teau \u20ac\u0081");
        QTest::newRow("control character") << QStringLiteral("a\u0001b") << "eventEscaped" << "a%01b";
        // Each of the four characters turns into its code in two upper-case hex digits: NUL is
        // %00, the percent sign %25, LF %0A and U+001F %1F.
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
        // The second argument is the plain name in both forms, so "eventEscaped" has to be
        // recognised as belonging to "event" as well.
        QVERIFY(IsTextProperty(property.name, QStringLiteral("event")));
        QCOMPARE(PropertyText(property, QStringLiteral("event")), std::optional<QString>(text));
    }

    void malformedEscapes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("no digits") << "a%";
        QTest::newRow("one digit") << "a%2";
        QTest::newRow("not hex") << "%G1";
        // Number parsers such as QString::toInt accept a leading sign and would read "+1" as 1. An
        // escape needs two hex digits, so this one has to fail.
        QTest::newRow("sign") << "%+1";
    }
    void malformedEscapes()
    {
        QFETCH(QString, value);
        const TiledProperty property{QStringLiteral("eventEscaped"), QStringLiteral("string"), value, QString()};
        // No value at all is not the same as an empty text. An empty result would let a damaged
        // event pass as a cell without one.
        QCOMPARE(PropertyText(property, QStringLiteral("event")), std::nullopt);
    }

    void layerDataForms_data()
    {
        QTest::addColumn<QString>("file");
        // The file names say how each file stores its layer: CSV, a JSON array, single tile
        // elements, or base64 without compression, with zlib or with gzip. All nine hold the same
        // map, so one set of expectations serves them all.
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
            // Cells 0 to 4 give 0, 2, 4, 1 and 3, after which the pattern repeats. Every tile and
            // the empty cell therefore occur, and a shift by one cell or a swapped byte order
            // would show at once.
            const int gid = i * 7 % 5;
            QCOMPARE(map.cells[i].FXType, qint16(gid == 0 ? EmptyTile : gid - 1));
        }
        // The control character puts this event in the escaped form, where the percent sign and
        // the CR in it have to survive too. The walkable flag -7 covers a negative number.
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
        // Empty means that the export is imported unchanged. Otherwise it is the older form, put
        // in place of the exported one before import.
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
        // Rectangles are numbered from 1, so cell 5 is the object with the id 6 that the search
        // below starts from.
        map.cells[5].Walkable = qint16(walkable);
        QByteArray content = ExportTiled(TiledFormat::Tmx, map, QStringLiteral("tiles.png"));
        const QByteArray property = "<property name=\"walkable\" " + exported + "/>";
        // Other rectangles can hold the very same property text. Searching from object 6, and
        // checking that the match lies before object 7, makes sure that the edit changes the
        // intended cell.
        const qsizetype at = content.indexOf(property, content.indexOf("<object id=\"6\""));
        QVERIFY2(at > 0 && at < content.indexOf("<object id=\"7\""), property.constData());
        if (!edited.isEmpty())
            content.replace(at, property.size(), "<property name=\"walkable\" " + edited + "/>");
        for (TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
            TileMap imported;
            // An older form from the row reaches the TMX pass alone. The JSON pass exports the map
            // afresh and checks that format's own way of writing the same value.
            const QByteArray input = format == TiledFormat::Tmx ? content : ExportTiled(format, map, QStringLiteral("tiles.png"));
            QCOMPARE(ImportTiled(input, format, imported).reason, QString());
            QCOMPARE(imported.cells[5].Walkable, qint16(walkable));
        }
    }

    // Tiled's X, Y and Z keys set the top bits of a gid.
    void flippedTilesAreNamed_data()
    {
        // The top four bits are flags and the rest is the tile: 0x80000000 flips horizontally,
        // 0x40000000 vertically and 0x20000000 diagonally, while 0x10000000 turns a hexagonal
        // tile. So 0x80000002 is tile 2, sand, flipped horizontally, and 0xa0000003 is tile 3 with
        // the horizontal and diagonal flags, since 0xa is 8 + 2. The message has to name the tile
        // with the flags taken off.
        QTest::addColumn<quint32>("gid");
        QTest::addColumn<QString>("reason");
        const QString cell = QStringLiteral("cell 1 (column 1, row 0) holds ");
        QTest::newRow("horizontally") << 0x80000002u << cell + QStringLiteral("the sand tile flipped horizontally;");
        QTest::newRow("vertically") << 0x40000001u << cell + QStringLiteral("the grass tile flipped vertically;");
        QTest::newRow("diagonally") << 0x20000004u << cell + QStringLiteral("the water tile flipped diagonally;");
        QTest::newRow("rotated clockwise") << 0xa0000003u
                                           << cell + QStringLiteral("the snow and ice tile flipped horizontally and diagonally (rotated 90 degrees clockwise);");
        QTest::newRow("rotated counterclockwise") << 0x60000003u
                                                  << cell + QStringLiteral("the snow and ice tile flipped vertically and diagonally (rotated 90 degrees counterclockwise);");
        QTest::newRow("rotated twice") << 0xc0000003u << cell + QStringLiteral("the snow and ice tile flipped horizontally and vertically (rotated 180 degrees);");
        QTest::newRow("all three") << 0xe0000001u << cell + QStringLiteral("the grass tile flipped horizontally, vertically and diagonally;");
        QTest::newRow("hexagonal 120 degrees") << 0x10000001u << cell + QStringLiteral("the grass tile rotated by 120 degrees;");
        // With the flag taken off, tile 9 lies outside the tileset's 1 to 4. There is no terrain
        // name to give, so the message falls back on the number.
        QTest::newRow("flipped tile of another tileset") << 0x80000009u << cell + QStringLiteral("the tile 9 flipped horizontally;");
    }
    void flippedTilesAreNamed()
    {
        QFETCH(quint32, gid);
        QFETCH(QString, reason);
        // Both formats write the gid as a decimal number in place of the 4 of cell 1. 0x80000002
        // becomes 2147483650, which is more than a signed 32-bit number holds, so the readers have
        // to take it as unsigned.
        for (TiledFormat format : {TiledFormat::Tmx, TiledFormat::Tmj}) {
            const QByteArray content = format == TiledFormat::Tmx
                                           ? edited(format, "<data encoding=\"csv\">\n1,4,", "<data encoding=\"csv\">\n1," + QByteArray::number(gid) + ',')
                                           : edited(format, "\"data\":[1,4,", "\"data\":[1," + QByteArray::number(gid) + ',');
            QVERIFY(!content.isEmpty());
            TileMap map;
            const QString error = ImportTiled(content, format, map).reason;
            // The start of the message has to match the row and its end the general rule. What
            // stands between them is left open.
            QVERIFY2(error.startsWith(reason), qPrintable(error));
            QVERIFY2(error.endsWith(QStringLiteral("a Tessellon map's tiles are neither flipped nor rotated.")), qPrintable(error));
        }
    }

    // Tiled writes no document type declaration; one is refused whatever it
    // holds, also where Qt would drop or expand an entity without a word.
    void documentTypeDeclarationsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("doctype");
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("empty internal subset") << QByteArray("<!DOCTYPE map []>") << QByteArray("Base");
        QTest::newRow("external DTD") << QByteArray("<!DOCTYPE map SYSTEM \"map.dtd\">") << QByteArray("Base");
        QTest::newRow("internal entity in a text") << QByteArray("<!DOCTYPE map [<!ENTITY e \"x\">]>") << QByteArray("A&e;B");
        QTest::newRow("external entity in a text")
            << QByteArray("<!DOCTYPE map [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>") << QByteArray("A&xxe;B");
        QTest::newRow("external entity in an attribute")
            << QByteArray("<!DOCTYPE map [<!ENTITY xxe SYSTEM \"file:///etc/passwd\">]>") << QByteArray("&xxe;");
        QTest::newRow("parameter entity")
            << QByteArray("<!DOCTYPE map [<!ENTITY % p SYSTEM \"file:///etc/passwd\"> %p;]>") << QByteArray("Base");
    }
    void documentTypeDeclarationsAreRefused()
    {
        QFETCH(QByteArray, doctype);
        QFETCH(QByteArray, name);
        // The name moves from the value attribute into the element's content, so that an entity
        // reference in it is part of a text.
        QByteArray content = edited(TiledFormat::Tmx, "<property name=\"name\" value=\"Base\"/>",
                                    "<property name=\"name\">" + name + "</property>");
        // Checks two things at once: the edit above found its place, as edited gives nothing
        // otherwise, and the first line is the XML declaration, after which the declaration under
        // test is inserted.
        QVERIFY(content.startsWith("<?xml"));
        content.insert(content.indexOf('\n') + 1, doctype + '\n');
        TileMap map;
        const MapResult result = ImportTiled(content, TiledFormat::Tmx, map);
        QVERIFY2(result.reason.startsWith(QStringLiteral("The file has a document type declaration")), qPrintable(result.reason));
        QCOMPARE(result.line, 2);
    }

    // What import fills in by itself, once per kind, with the cells.
    void defaultsAreNoted_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<QString>("pattern"); // what the edit removes
        QTest::addColumn<QStringList>("notes");
        QTest::newRow("as exported") << TiledFormat::Tmx << "" << QStringList();
        // Matches to the last closing tag, across line breaks. This takes out the whole layer with
        // its 288 rectangles.
        QTest::newRow("no Cells layer")
            << TiledFormat::Tmx << " <objectgroup .*</objectgroup>\n"
            << QStringList{QStringLiteral("the map has no object layer \"Cells\": every cell keeps the empty cell's "
                                          "walkable flag 0 and layer 1, and no cell has an event")};
        // The JSON keys are in alphabetical order, so the layer begins with "draworder" and the
        // layer list is followed by "nextlayerid". The match takes the comma before the layer
        // along and leaves the closing bracket, as it only looks ahead to it, so the rest stays
        // valid JSON.
        QTest::newRow("no Cells layer in JSON")
            << TiledFormat::Tmj << ",\\{\"draworder\".*\"type\":\"objectgroup\".*?\\}(?=\\],\"nextlayerid\")"
            << QStringList{QStringLiteral("the map has no object layer \"Cells\": every cell keeps the empty cell's "
                                          "walkable flag 0 and layer 1, and no cell has an event")};
        // The question mark ends the match at the first closing tag. Without it the match would
        // run on to the last one and take the rectangles of later cells too. Object 2 is cell 1.
        QTest::newRow("one rectangle deleted")
            << TiledFormat::Tmx << "<object id=\"2\" .*?</object>\n  "
            << QStringList{QStringLiteral("cell 1 (column 1, row 0) has no rectangle in \"Cells\": no walkable flag, "
                                          "layer or event for it (walkable 0, layer 1, no event)")};
        // One pattern matches both rectangles, and both matches are removed. Objects 18 and 41 are
        // cells 17 and 40, and with 18 columns cell 40 is column 4 in row 2, since 40 = 2 * 18 +
        // 4.
        QTest::newRow("two rectangles deleted")
            << TiledFormat::Tmx << "<object id=\"(18|41)\" .*?</object>\n  "
            << QStringList{QStringLiteral("cells 17 (column 17, row 0) and 40 (column 4, row 2) have no rectangle in "
                                          "\"Cells\": no walkable flag, layer or event for them (walkable 0, layer 1, no "
                                          "event)")};
        // Cell 0 is the one cell of the small map with a walkable flag of 1, so no other rectangle
        // loses its property.
        QTest::newRow("walkable deleted")
            << TiledFormat::Tmx << "<property name=\"walkable\" type=\"bool\" value=\"true\"/>"
            << QStringList{QStringLiteral("the rectangle of cell 0 (column 0, row 0) has no property \"walkable\": "
                                          "walkable flag 0")};
        // Layer 2 occurs in cell 0 alone. The comma after the property goes with it, or the list
        // would begin with a comma and the JSON would be malformed.
        QTest::newRow("layer deleted in JSON")
            << TiledFormat::Tmj << "\\{\"name\":\"layer\",\"type\":\"int\",\"value\":2\\},"
            << QStringList{
                   QStringLiteral("the rectangle of cell 0 (column 0, row 0) has no property \"layer\": layer 1")};
        QTest::newRow("map name deleted in JSON")
            << TiledFormat::Tmj << "\\{\"name\":\"name\",\"type\":\"string\",\"value\":\"Base\"\\}"
            << QStringList{QStringLiteral("the map has no custom property \"name\": the map name is empty")};
    }
    void defaultsAreNoted()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QString, pattern);
        QFETCH(QStringList, notes);
        QString content = QString::fromUtf8(baseExport(format));
        const QRegularExpression edit(pattern, QRegularExpression::DotMatchesEverythingOption);
        // A pattern that matches nothing would leave the export as it was, so the case has to fail
        // here and not further down with a puzzling list of notes. The row without an edit has an
        // empty pattern.
        QVERIFY(pattern.isEmpty() || content.contains(edit));
        content.remove(edit);
        TileMap map;
        const MapResult result = ImportTiled(content.toUtf8(), format, map);
        // Filling in defaults is no refusal. The import has to succeed and report them as notes
        // beside an empty reason.
        QCOMPARE(result.reason, QString());
        QCOMPARE(result.notes, notes);
    }

    // The notes name a long list's first cells and count the rest.
    void longCellListsStayReadable()
    {
        QByteArray content = baseExport(TiledFormat::Tmx);
        const qsizetype start = content.indexOf("  <object id=\"3\"");
        const qsizetype end = content.indexOf("  <object id=\"288\"");
        QVERIFY(start > 0 && end > start);
        // Removes 285 rectangles. The note names the first six cells and counts the others: 285 -
        // 6 = 279.
        content.remove(start, end - start); // cells 2 to 286
        TileMap map;
        const MapResult result = ImportTiled(content, TiledFormat::Tmx, map);
        QCOMPARE(result.notes,
                 QStringList{QStringLiteral("cells 2 (column 2, row 0), 3 (column 3, row 0), 4 (column 4, row 0), 5 "
                                            "(column 5, row 0), 6 (column 6, row 0), 7 (column 7, row 0) and 279 more "
                                            "have no rectangle in \"Cells\": no walkable flag, layer or event for them "
                                            "(walkable 0, layer 1, no event)")});
        // Takes away the rectangles of cells 0, 1 and 287 that the first edit left, but keeps the
        // layer itself. An empty layer has a note of its own, different from the one for a missing
        // layer, and no list of 288 cells.
        content.remove(content.indexOf("  <object id=\"1\""), content.indexOf("</objectgroup>") - content.indexOf("  <object id=\"1\""));
        QCOMPARE(ImportTiled(content, TiledFormat::Tmx, map).notes,
                 QStringList{QStringLiteral("the layer \"Cells\" has no rectangles: every cell keeps the empty cell's "
                                            "walkable flag 0 and layer 1, and no cell has an event")});
    }

    // In Tiled's Objects list each rectangle shows its column and row, and
    // a cell with an event the event's kind.
    void cellRectanglesAreNamed_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<QByteArray>("object");
        // Cell 58 is column 4 in row 3, since 58 = 3 * 18 + 4, and its object has the id 59.
        const QByteArray at = "<object id=\"59\" name=\"4,3\"";
        // With " x=" directly after the name, this row also checks that a cell without an event
        // gets no type attribute.
        QTest::newRow("no event") << "" << at + " x=";
        QTest::newRow("message") << "MSG=Hi" << at + " type=\"message\" x=";
        QTest::newRow("warp") << "WARP=Cave 3,4" << at + " type=\"warp\" x=";
        QTest::newRow("damage") << "DAMAGE=10" << at + " type=\"damage\" x=";
        // Events are told apart by their exact spelling, so lower-case "msg=" is not a message and
        // gets the general type "event".
        QTest::newRow("unrecognised") << "msg=hi" << at + " type=\"event\" x=";
    }
    void cellRectanglesAreNamed()
    {
        QFETCH(QString, event);
        QFETCH(QByteArray, object);
        TileMap map;
        map.cells[58].Event = event;
        const QByteArray tmx = ExportTiled(TiledFormat::Tmx, map, QStringLiteral("tiles.png"));
        QVERIFY2(tmx.contains(object), object.constData());
        // The tile layer comes first in the list, so index 1 is the layer "Cells". Its objects
        // stand in cell order.
        const QJsonObject cell = QJsonDocument::fromJson(ExportTiled(TiledFormat::Tmj, map, QStringLiteral("tiles.png")))
                                     .object()[QStringLiteral("layers")][1][QStringLiteral("objects")][58].toObject();
        QCOMPARE(cell[QStringLiteral("name")].toString(), QStringLiteral("4,3"));
        // Cutting the expected TMX text at its quotation marks gives the id as part 1, the name as
        // part 3 and the type as part 5. In the row without an event there is no part 5, and the
        // result is empty, as the JSON type has to be.
        QCOMPARE(cell[QStringLiteral("type")].toString(), QString::fromLatin1(object).section(u'"', 5, 5));
        TileMap imported;
        QCOMPARE(ImportTiled(tmx, TiledFormat::Tmx, imported).reason, QString());
        QVERIFY(imported == map);
    }

    // A file exported before the rectangles had names and walkable was a
    // bool.
    void earlierExportsStillImport()
    {
        TileMap map;
        QVERIFY(ImportTiledFile(QFINDTESTDATA("data/island-exported-1.0.tmx"), map).ok());
        // Compared byte for byte with the map file the export belongs to, so a default quietly
        // filled in for an older form would show as a difference.
        QCOMPARE(savedMap(map), fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms")));
    }

    // The tileset in a file of its own, read through the reader the map
    // file gives; nothing means the file cannot be read.
    void externalTilesets_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<QString>("source");
        QTest::addColumn<std::optional<QByteArray>>("file");
        QTest::addColumn<QString>("reason");
        const QByteArray ours = tilesetFile();
        QTest::newRow("TMX, as Tiled exports it") << TiledFormat::Tmx << "tessellon.tsx" << std::optional(ours) << "";
        QTest::newRow("JSON map, .tsx tileset") << TiledFormat::Tmj << "tiles/tessellon.tsx" << std::optional(ours) << "";
        // The map gives the first gid, the file the rest; the gids of the
        // map are 1 to 4, so that with 3 the first tiles are not ours.
        QTest::newRow("first gid of the map") << TiledFormat::Tmx << "firstgid-3.tsx" << std::optional(ours)
                                              << "holds the tile 1, which is not one of the four map tiles (3 to 6).";
        QTest::newRow("five tiles") << TiledFormat::Tmx << "tessellon.tsx"
                                    << std::optional(QByteArray(ours).replace("tilecount=\"4\"", "tilecount=\"5\""))
                                    << "The tileset \"tessellon\" has 5 tiles of 23 x 23 pixels";
        QTest::newRow("larger tiles") << TiledFormat::Tmx << "tessellon.tsx"
                                      << std::optional(QByteArray(ours).replace("tilewidth=\"23\"", "tilewidth=\"32\""))
                                      << "has 4 tiles of 32 x 23 pixels";
        QTest::newRow("missing file") << TiledFormat::Tmx << "gone.tsx" << std::optional<QByteArray>()
                                      << "The tileset file \"gone.tsx\" cannot be read: no file.";
        // The extension alone decides here. The file is refused before the reader is asked for it,
        // which the last check of the test confirms.
        QTest::newRow("JSON tileset") << TiledFormat::Tmj << "tessellon.tsj" << std::optional(QByteArray("{}"))
                                      << "The tileset is kept in the JSON file \"tessellon.tsj\", which import does not read";
        // The message has to name the tileset file and a line in it, not a line of the map. The
        // name "tiles.tsx" is the one that the reader below gives back, not the source written in
        // the map.
        QTest::newRow("a map, not a tileset") << TiledFormat::Tmx << "map.tsx" << std::optional(baseExport(TiledFormat::Tmx))
                                              << "tiles.tsx:2: This is not a Tiled tileset";
        QTest::newRow("DTD") << TiledFormat::Tmx << "tessellon.tsx"
                             << std::optional(QByteArray(ours).replace("<tileset", "<!DOCTYPE tileset []>\n<tileset"))
                             << "tiles.tsx:2: The file has a document type declaration";
        // The elements are never closed. Import has to stop at the depth limit instead of
        // following all 100000 of them to the end of the file.
        QTest::newRow("deep nesting") << TiledFormat::Tmx << "tessellon.tsx"
                                      << std::optional(QByteArray(ours).replace("<image", QByteArray("<t>").repeated(100'000) + "<image"))
                                      << "nested more than 64 deep";
        QTest::newRow("data after the tileset") << TiledFormat::Tmx << "tessellon.tsx"
                                                << std::optional(ours + "<tileset/>") << "Extra content at end of document";
    }
    void externalTilesets()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QString, source);
        QFETCH(std::optional<QByteArray>, file);
        QFETCH(QString, reason);
        // The tileset as Tiled writes a reference to its file.
        const bool tmx = format == TiledFormat::Tmx;
        // In the compact JSON the tileset object begins with "columns" and contains no object of
        // its own, so the match can end at the first closing brace.
        const QRegularExpression tileset(tmx ? QStringLiteral("<tileset .*</tileset>") : QStringLiteral("\\{\"columns\":4,[^}]*\\}"),
                                         QRegularExpression::DotMatchesEverythingOption);
        QString content = QString::fromUtf8(baseExport(format));
        QVERIFY(content.contains(tileset));
        // The row's source name also chooses the first gid. With 3 the four tiles have the gids 3
        // to 6, so the 1 of cell 0 belongs to none of them.
        const QString firstGid = source.startsWith(QStringLiteral("firstgid-3")) ? QStringLiteral("3") : QStringLiteral("1");
        content.replace(tileset, (tmx ? QStringLiteral("<tileset firstgid=\"%1\" source=\"%2\"/>")
                                      : QStringLiteral("{\"firstgid\":%1,\"source\":\"%2\"}")).arg(firstGid, source));
        QStringList asked;
        // Stands in for the file system. It records each name it is asked for, and returns either
        // the row's bytes or an error text in the third field.
        const TilesetReader reader = [&](const QString &name) {
            asked << name;
            return file ? TilesetFile{QStringLiteral("tiles.tsx"), *file, {}} : TilesetFile{name, {}, QStringLiteral("no file")};
        };
        TileMap map;
        const MapResult result = ImportTiled(content.toUtf8(), format, map, reader);
        // A problem inside the tileset file sets result.file, and the line then belongs to that
        // file. Joining the three parts lets a row expect either a bare reason or one with its
        // place.
        const QString line = result.file.isEmpty() ? result.reason
                                                   : QStringLiteral("%1:%2: %3").arg(result.file).arg(result.line).arg(result.reason);
        if (reason.isEmpty()) {
            QCOMPARE(line, QString());
            // Success alone is not enough. The cells have to come out just as with the tileset
            // kept in the map.
            QCOMPARE(map.cells[0], (MapCell{1, 0, 2, QStringLiteral("MSG=Hi")}));
            QCOMPARE(map.cells[1].FXType, qint16(3));
        } else {
            QVERIFY2(line.contains(reason), qPrintable(line));
        }
        // The reader has to be asked exactly once, with the source as the map writes it, folder
        // included. For a .tsj file it must not be asked at all.
        QCOMPARE(asked, source.endsWith(QStringLiteral(".tsj")) ? QStringList() : QStringList{source});
    }

    // As Tiled saved it: the map beside its tileset file.
    void externalTilesetFileBesideTheMap()
    {
        TileMap map;
        // No reader is passed here, so ImportTiledFile has to find the tileset itself from the
        // place of the map file.
        const MapResult result = ImportTiledFile(QFINDTESTDATA("data/external-tileset.tmx"), map);
        QCOMPARE(result.reason, QString());
        QCOMPARE(savedMap(map), fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms")));
    }

    void refused_data()
    {
        QTest::addColumn<TiledFormat>("format");
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::addColumn<QString>("reason");
        // A row replaces the first from by to in the exported small map and expects reason
        // somewhere in the error message. The rows name just as much of the message as tells one
        // refusal from another.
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
        // 2147483647 is the largest signed 32-bit number. Multiplied by 18 columns it would
        // overflow, so the height has to be refused before a cell count is worked out from it.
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
        // 414 is 18 * 23, so the object does lie on the corner of a tile, but in column 18, one
        // past the last column. A check for multiples of 23 alone would let it through.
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
        // Uncompressed base64 data holds 4 bytes for each cell. Filled with ones, the 288 cells
        // all have a number other than 0, so the second layer counts as holding tiles.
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
        // The 16 MiB of zeros would make 4194304 cells but pack very small. Unpacking has to stop
        // once it passes the 288 * 4 = 1152 bytes that a map needs. Here and in similar rows the
        // new data element is closed in front of the old one, which keeps the XML well formed.
        tmx("TMX: zlib bomb", "<data encoding=\"csv\">",
            "<data encoding=\"base64\" compression=\"zlib\">" + zlibStream(QByteArray(1 << 24, '\0')).toBase64()
                + "</data><data encoding=\"csv\">",
            "unpacks to more than the 288 cells");
        tmx("TMX: damaged gzip", "<data encoding=\"csv\">", "<data encoding=\"base64\" compression=\"gzip\">H4sIAAAA</data><data encoding=\"csv\">",
            "damaged or cut short");
        tmx("TMX: malformed base64", "<data encoding=\"csv\">", "<data encoding=\"base64\">A*A</data><data encoding=\"csv\">",
            "base64 data is malformed");
        tmx("TMX: cut short", "</map>", "", "Premature end of document");
        // Each entity repeats the one before it many times over, so a single use of the last
        // multiplies into a huge text. Refusing the declaration itself comes before any of that is
        // expanded.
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
        // These 70 elements are properly closed, so the XML is well formed and nothing but the
        // depth limit can refuse it. They stand inside a property, where the reader is collecting
        // a text.
        tmx("TMX: deep nesting in a property", "<property name=\"layer\" type=\"int\" value=\"2\"/>",
            "<property name=\"layer\" type=\"int\" value=\"2\">" + QByteArray("<i>").repeated(70)
                + QByteArray("</i>").repeated(70) + "</property>",
            "nested more than 64 deep");
        tmj("JSON: no tile layer", "\"type\":\"tilelayer\"", "\"type\":\"objectgroup\"", "The map has no tile layer");
        // Renaming a key to "unused" hides its value from import while the JSON stays valid.
        // Several rows below do this to get rid of a list without having to cut it out.
        tmj("JSON: tiles without a tileset", "\"tilesets\":[", "\"unused\":[",
            "The layer \"Tiles\" holds tiles, but the map has no tileset.");
        tmx("TMX: text after </map>", "</map>\n", "</map>\ntrailing", "Extra content at end of document");
        tmx("TMX: element after </map>", "</map>\n", "</map>\n<map/>", "Extra content at end of document");
        // The stream itself is complete and unpacks to exactly 288 empty cells. The four bytes
        // behind it are thus the one thing wrong, and the message has to count them.
        tmx("TMX: bytes after a zlib stream", "<data encoding=\"csv\">",
            "<data encoding=\"base64\" compression=\"zlib\">" + (zlibStream(QByteArray(288 * 4, '\0')) + "junk").toBase64()
                + "</data><data encoding=\"csv\">",
            "The zlib layer data goes on for 4 bytes after the end of its stream.");
        // The gzip format allows several members in a row, and common tools join them. A layer is
        // a single one, so the second counts as surplus. The expected text stops before the number
        // of bytes, which depends on how well the data packs.
        tmx("TMX: a second gzip member", "<data encoding=\"csv\">",
            "<data encoding=\"base64\" compression=\"gzip\">" + (gzipStream(QByteArray(288 * 4, '\0')).repeated(2)).toBase64()
                + "</data><data encoding=\"csv\">",
            "The gzip layer data goes on for");
        tmj("JSON: infinite as 1", "\"infinite\":false", "\"infinite\":1", "The map is infinite");
        tmj("JSON: infinite as \"1\"", "\"infinite\":false", "\"infinite\":\"1\"", "The map is infinite");
        tmj("JSON: layer without a type", "\"type\":\"tilelayer\",", "",
            "The layer \"Tiles\" has no \"type\"; Tiled reads layers of the types tilelayer, objectgroup, imagelayer and group.");
        tmj("JSON: layer of an unknown type", "\"type\":\"tilelayer\"", "\"type\":\"tiles\"",
            "The layer \"Tiles\" is of the type \"tiles\", which Tiled does not know.");
        tmj("JSON: bytes after the document", "\"width\":18}", "\"width\":18}\nx", "garbage at the end of the document");
        tmj("JSON: arrays nested without end", "\"layers\":[", "\"unused\":" + QByteArray("[").repeated(100'000) + ",\"layers\":[",
            "too deeply nested");
        // With an empty from, the test starts from an empty file, and this text becomes the whole
        // of it.
        tmj("JSON: an array", "", "[1, 2]", "not a Tiled JSON map");
        tmj("JSON: a tileset", "\"type\":\"map\"", "\"type\":\"tileset\"", "not a Tiled JSON map");
        tmj("JSON: hexagonal", "\"orientation\":\"orthogonal\"", "\"orientation\":\"hexagonal\"", "The map is hexagonal");
        tmj("JSON: infinite", "\"infinite\":false", "\"infinite\":true", "The map is infinite");
        // JSON numbers are read as doubles, and 1e300 is far beyond any integer type. The range
        // has to be checked before the value is converted, as the conversion would be undefined.
        tmj("JSON: huge map", "\"height\":16,\"infinite\"", "\"height\":1e300,\"infinite\"", "is not a whole number");
        tmj("JSON: tile id with a fraction", "\"data\":[1,", "\"data\":[1.5,", "not a tile id");
        tmj("JSON: negative tile id", "\"data\":[1,", "\"data\":[-1,", "not a tile id");
        tmj("JSON: 289 cells", "\"data\":[1,", "\"data\":[1,1,", "The tile layer holds more than the 288 cells");
        // The old array moves to a key of its own, so its remaining numbers still have an opening
        // bracket and the JSON stays valid. The base64 row further down does the same.
        tmj("JSON: zstd", "\"data\":[1,", "\"compression\":\"zstd\",\"data\":\"AAAA\",\"encoding\":\"base64\",\"unused\":[1,",
            "compressed with zstd");
        tmj("JSON: six tiles", "\"tilecount\":4", "\"tilecount\":6", "has 6 tiles");
        tmj("JSON: walkable with a fraction", "{\"name\":\"walkable\",\"type\":\"bool\",\"value\":true}",
            "{\"name\":\"walkable\",\"type\":\"int\",\"value\":1.5}", "\"1.5\", not a whole number");
        tmj("JSON: layers not an array", "\"layers\":[", "\"layers\":7,\"unused\":[", "\"layers\" is not an array");
        // The tile layer's object begins with "data", so the text inserted here becomes a layer of
        // its own in front of it.
        tmj("JSON: image layer", "{\"data\"", "{\"type\":\"imagelayer\",\"name\":\"Picture\"},{\"data\"",
            "The layer \"Picture\" is an image layer");
        tmj("JSON: group layer", "{\"data\"", "{\"type\":\"group\",\"name\":\"Folder\"},{\"data\"",
            "The layer \"Folder\" is a group layer");
        tmj("JSON: cut short", "\"version\"", "", "The JSON is malformed");
        // Tile data goes no further than the 289th cell, in every form, so
        // that a file of junk costs no more than its own size.
        const QByteArray many = QByteArray("1,").repeated(1'000'000);
        const char *past = "The tile layer holds more than the 288 cells of a Tessellon map.";
        tmx("TMX: CSV past the 288th cell", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n" + many, past);
        tmx("TMX: base64 past the 288th cell", "<data encoding=\"csv\">",
            "<data encoding=\"base64\">" + QByteArray(1'000'000 * 4, '\1').toBase64() + "</data><data encoding=\"csv\">", past);
        // The elements are counted as they are read, so import stops at the 289th and does not go
        // through all 100000.
        tmx("TMX: tile elements past the 288th", "<data encoding=\"csv\">",
            "<data>" + QByteArray("<tile gid=\"1\"/>").repeated(100'000) + "</data><data encoding=\"csv\">",
            "The layer \"Tiles\" holds more than 288 tiles.");
        tmx("TMX: gzip bomb", "<data encoding=\"csv\">",
            "<data encoding=\"base64\" compression=\"gzip\">" + gzipStream(QByteArray(1 << 24, '\0')).toBase64()
                + "</data><data encoding=\"csv\">",
            "The gzip layer data unpacks to more than the 288 cells");
        // As a number this is 1, a valid tile. It is refused for its length, and the message
        // quotes just the beginning of it, so an id of endless digits cannot fill the message.
        tmx("TMX: tile id of many digits", "<data encoding=\"csv\">\n1,", "<data encoding=\"csv\">\n0000000000000000000000001,",
            "\"00000000000000000000\", which is not a tile id");
        tmj("JSON: array past the 288th cell", "\"data\":[1,", "\"data\":[" + many, past);
        tmj("JSON: base64 past the 288th cell", "\"data\":[1,",
            "\"encoding\":\"base64\",\"data\":\"" + QByteArray(1'000'000 * 4, '\1').toBase64() + "\",\"unused\":[1,", past);
        // The list stands under a key that import does not use, with 1000001 numbers in it. The
        // limit of 100000 counts the values of the whole file, whether or not they are used.
        tmj("JSON: more values than any map", "\"layers\":[", "\"unused\":[" + many + "1],\"layers\":[",
            "The file holds more than 100000 JSON values");
        // A text of the map is a string, as it is written: another value
        // would become a text that the map never had, or vanish.
        const char *event = "{\"name\":\"event\",\"type\":\"string\",\"value\":\"MSG=Hi\"}";
        const char *name = "{\"name\":\"name\",\"type\":\"string\",\"value\":\"Base\"}";
        tmj("JSON: event null", event, "{\"name\":\"event\",\"type\":\"string\",\"value\":null}",
            "The event of cell 0 (column 0, row 0) is null, not a text.");
        tmj("JSON: event an object", event, "{\"name\":\"event\",\"type\":\"string\",\"value\":{}}",
            "The event of cell 0 (column 0, row 0) is an object, not a text.");
        tmj("JSON: event an array", event, "{\"name\":\"event\",\"value\":[\"MSG=Hi\"]}",
            "The event of cell 0 (column 0, row 0) is an array, not a text.");
        // The message shows the value as it stands in the file. Turning 5 into the text "5" would
        // give the cell an event that nobody wrote.
        tmj("JSON: event a number", event, "{\"name\":\"event\",\"type\":\"int\",\"value\":5}",
            "The event of cell 0 (column 0, row 0) is 5, not a text.");
        tmj("JSON: event true", event, "{\"name\":\"event\",\"type\":\"bool\",\"value\":true}",
            "The event of cell 0 (column 0, row 0) is true, not a text.");
        tmj("JSON: name a number", name, "{\"name\":\"name\",\"value\":5}", "The map name is 5, not a text.");
        tmj("JSON: name null", name, "{\"name\":\"name\",\"type\":\"string\",\"value\":null}",
            "The map name is null, not a text.");
        tmj("JSON: escaped event a number", event, "{\"name\":\"eventEscaped\",\"value\":7}",
            "The event of cell 0 (column 0, row 0) is 7, not a text.");
        // In XML each value is a text, so the type attribute is the one sign that this was not
        // meant as a text.
        tmx("TMX: event of another type", "<property name=\"event\" value=\"MSG=Hi\"/>",
            "<property name=\"event\" type=\"int\" value=\"5\"/>",
            "The event of cell 0 (column 0, row 0) is a property of the type \"int\", not a text (string).");
        tmx("TMX: name of another type", "<property name=\"name\" value=\"Base\"/>",
            "<property name=\"name\" type=\"file\" value=\"Base\"/>",
            "The map name is a property of the type \"file\", not a text (string).");
        // Half a surrogate pair, which JSON can hold and no map file can.
        tmj("JSON: event ending in half a surrogate pair", event,
            "{\"name\":\"event\",\"type\":\"string\",\"value\":\"MSG=Hi\\ud83d\"}",
            "The event of cell 0 (column 0, row 0) holds U+D83D, half of a surrogate pair without its other half, which a "
            "map file cannot store");
        // U+DE00 can only be the second half of a pair, and here it follows a plain letter. The
        // doubled backslash puts the JSON escape into the file as six plain characters, so the
        // half pair arises when the JSON is read.
        tmj("JSON: name ending in the second half of a pair", name,
            "{\"name\":\"name\",\"type\":\"string\",\"value\":\"Base\\ude00\"}",
            "The map name holds U+DE00, half of a surrogate pair without its other half");
    }
    void refused()
    {
        QFETCH(TiledFormat, format);
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QFETCH(QString, reason);
        QByteArray content = from.isEmpty() ? QByteArray() : baseExport(format);
        const qsizetype at = content.indexOf(from);
        // Fails when a change to the export has removed the text a row looks for. The search for
        // an empty from matches at 0, so the rows that replace the whole file pass.
        QVERIFY2(at >= 0, from.constData());
        content.replace(at, from.size(), to);
        if (to.isEmpty() && !from.startsWith('<') && !from.startsWith('"'))
            content.truncate(at); // cut the file short there

        TileMap map;
        const QString error = ImportTiled(content, format, map).reason;
        // An import that succeeds leaves the reason empty. This check says so plainly, where the
        // next one would show an empty message.
        QVERIFY2(!error.isEmpty(), "imported");
        QVERIFY2(error.contains(reason), qPrintable(error));
        // A reason has to be a single line even when it quotes something from the file, so that it
        // fits behind a file name and line number.
        QVERIFY2(!error.contains(u'\n'), qPrintable(error));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file has to be
// included at the end because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_TiledFormat)
#include "tst_tiledformat.moc"
