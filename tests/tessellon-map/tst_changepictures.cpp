// The pictures of diff --png and merge --png: a cell whose tile, walkable
// flag, layer or event changed or conflicts looks different on each map
// where its value does, and the legend says what changed in each numbered
// cell, within its bound.

#include "maptestsupport.h"
#include "outlinedcells.h"
#include "toolrun.h"

#include "tessellon-map/picturelegend.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The pixels of cell on panel k.
QImage cellPixels(const QImage &image, int panel, qint16 cell)
{
    return image.copy(CellRect(TilePosition(cell)).translated(PanelOrigin(panel)));
}

// Whether line k of the legend reads text: the same pixels as text drawn
// on the picture's background in the default font, as the picture program
// draws it.
bool legendReads(const QImage &image, int k, const QString &text)
{
    const QRect line = LegendLineRect(image.width(), k);
    if (!image.rect().contains(line))
        return false;
    QImage expected(line.size(), image.format());
    expected.fill(image.pixel(0, line.top()));
    QPainter painter(&expected);
    painter.setPen(Qt::black);
    painter.drawText(expected.rect(), Qt::AlignLeft | Qt::AlignTop, text);
    painter.end();
    return image.copy(line) == expected;
}

// How many lines the legend has: the picture ends a margin, less than a
// line, below the last.
int legendLines(const QImage &image)
{
    int lines = 0;
    while (LegendLineRect(image.width(), lines).bottom() < image.height())
        ++lines;
    return lines;
}

} // namespace

class tst_ChangePictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QByteArray m_island;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The island with each cell's line replaced.
    QByteArray islandWith(const QList<QPair<int, QByteArray>> &edits, const QByteArray &name = {}) const
    {
        QList<QByteArray> lines = m_island.split('\n');
        for (const auto &[cell, line] : edits)
            lines[cell + 1] = line + '\r';
        if (!name.isEmpty())
            lines[0] = name + '\r';
        return lines.join('\n');
    }

    // Runs the tool with arguments in the test's folder and reads the picture it wrote.
    QImage picture(const QStringList &arguments, int status)
    {
        const ToolRun run = RunTool(arguments + QStringList{QStringLiteral("--png"), QStringLiteral("picture.png")},
                                    m_dir.path());
        if (run.status != status)
            qWarning("status %d: %s", run.status, qPrintable(run.err));
        return run.status == status ? QImage(path(QStringLiteral("picture.png"))) : QImage();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_island = fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        QVERIFY(!m_island.isEmpty());
        QVERIFY(writeFile(path(QStringLiteral("island.cms")), m_island));
    }

    // Cell 97 of the island is "2:0:3,DAMAGE=10": snow and ice, not
    // walkable, layer 3, an event.
    void diffShowsEachField_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("words");
        QTest::newRow("tile") << QByteArray("1:0:3,DAMAGE=10") << QStringLiteral("tile snow and ice → sand");
        QTest::newRow("snow to empty") << QByteArray("5:0:3,DAMAGE=10") << QStringLiteral("tile snow and ice → empty");
        QTest::newRow("walkable") << QByteArray("2:1:3,DAMAGE=10") << QStringLiteral("walkable 0 → 1");
        QTest::newRow("layer") << QByteArray("2:0:4,DAMAGE=10") << QStringLiteral("layer 3 → 4");
        QTest::newRow("event's kind") << QByteArray("2:0:3,MSG=10")
                                      << QStringLiteral("event \"DAMAGE=10\" → \"MSG=10\"");
        QTest::newRow("event's text") << QByteArray("2:0:3,DAMAGE=20")
                                      << QStringLiteral("event \"DAMAGE=10\" → \"DAMAGE=20\"");
        QTest::newRow("event gone") << QByteArray("2:0:3") << QStringLiteral("event \"DAMAGE=10\" → none");
        QTest::newRow("event escaped") << QByteArray("2:0:3,MSG=a\tb\x1b")
                                       << QStringLiteral("event \"DAMAGE=10\" → \"MSG=a\\tb\\x1b\"");
    }
    void diffShowsEachField()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, words);
        QVERIFY(writeFile(path(QStringLiteral("new.cms")), islandWith({{97, line}})));
        const QImage image = picture({QStringLiteral("diff"), QStringLiteral("island.cms"), QStringLiteral("new.cms")}, 1);
        QVERIFY(!image.isNull());
        for (int panel = 0; panel < 2; ++panel)
            QCOMPARE(OutlinedCells(image, panel), QList<qint16>{97});
        QVERIFY(cellPixels(image, 0, 97) != cellPixels(image, 1, 97));
        QCOMPARE(legendLines(image), 2);
        QVERIFY(legendReads(image, 0, QStringLiteral("1 cell changed")));
        QVERIFY(legendReads(image, 1, QStringLiteral("1: cell 97 (column 7, row 5, line 99): ") + words));
    }

    // Each field of cell 97 changed differently on both sides: base, ours
    // and theirs each look different in the cell, and the result as ours.
    void mergeShowsEachConflict_data()
    {
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QString>("words");
        QTest::newRow("tile") << QByteArray("1:0:3,DAMAGE=10") << QByteArray("3:0:3,DAMAGE=10")
                              << QStringLiteral("tile: base snow and ice, ours sand, theirs water");
        QTest::newRow("empty") << QByteArray("5:0:3,DAMAGE=10") << QByteArray("0:0:3,DAMAGE=10")
                               << QStringLiteral("tile: base snow and ice, ours empty, theirs grass");
        QTest::newRow("walkable") << QByteArray("2:1:3,DAMAGE=10") << QByteArray("2:2:3,DAMAGE=10")
                                  << QStringLiteral("walkable: base 0, ours 1, theirs 2");
        QTest::newRow("layer") << QByteArray("2:0:7,DAMAGE=10") << QByteArray("2:0:4,DAMAGE=10")
                               << QStringLiteral("layer: base 3, ours 7, theirs 4");
        QTest::newRow("event") << QByteArray("2:0:3,MSG=Welcome") << QByteArray("2:0:3,MSG=Harbour")
                               << QStringLiteral("event: base \"DAMAGE=10\", ours \"MSG=Welcome\", theirs \"MSG=Harbour\"");
    }
    void mergeShowsEachConflict()
    {
        QFETCH(QByteArray, ours);
        QFETCH(QByteArray, theirs);
        QFETCH(QString, words);
        QVERIFY(writeFile(path(QStringLiteral("ours.cms")), islandWith({{97, ours}})));
        QVERIFY(writeFile(path(QStringLiteral("theirs.cms")), islandWith({{97, theirs}})));
        const QImage image = picture({QStringLiteral("merge"), QStringLiteral("island.cms"), QStringLiteral("ours.cms"),
                                      QStringLiteral("theirs.cms"), QStringLiteral("-o"), QStringLiteral("out.cms")},
                                     1);
        QVERIFY(!image.isNull());
        for (int panel = 0; panel < 4; ++panel)
            QCOMPARE(OutlinedCells(image, panel), QList<qint16>{97});
        QVERIFY(cellPixels(image, 0, 97) != cellPixels(image, 1, 97));
        QVERIFY(cellPixels(image, 0, 97) != cellPixels(image, 2, 97));
        QVERIFY(cellPixels(image, 1, 97) != cellPixels(image, 2, 97));
        QCOMPARE(cellPixels(image, 3, 97), cellPixels(image, 1, 97));
        QCOMPARE(legendLines(image), 2);
        QVERIFY(legendReads(image, 0, QStringLiteral("1 conflict")));
        QVERIFY(legendReads(image, 1, QStringLiteral("1: cell 97 (column 7, row 5, line 99): ") + words));
    }

    // A map changed in every cell and its name: the name's line comes
    // unnumbered, then the first cells by number and the rest counted; the
    // cells past the legend are outlined and numbered all the same.
    void legendIsBounded()
    {
        QList<QPair<int, QByteArray>> edits;
        for (int cell = 0; cell < CellCount; ++cell)
            edits.append({cell, "0:0:9"});
        QVERIFY(writeFile(path(QStringLiteral("new.cms")), islandWith(edits, "Isle \"2\"")));
        const QImage image = picture({QStringLiteral("diff"), QStringLiteral("island.cms"), QStringLiteral("new.cms")}, 1);
        QVERIFY(!image.isNull());
        QCOMPARE(OutlinedCells(image, 1).size(), CellCount);
        QCOMPARE(legendLines(image), 1 + 1 + LegendCells + 1);
        QVERIFY(legendReads(image, 0, QStringLiteral("288 cells changed")));
        QVERIFY(legendReads(image, 1, QStringLiteral("name (line 1): \"Island\" → \"Isle \\\"2\\\"\"")));
        QVERIFY(legendReads(image, 2, QStringLiteral("1: cell 0 (column 0, row 0, line 2): tile water → grass, layer 1 → 9")));
        QVERIFY(legendReads(image, 2 + LegendCells, QStringLiteral("and %1 more cells").arg(CellCount - LegendCells)));
        QVERIFY(cellPixels(image, 1, 287) != cellPixels(image, 1, 286));
    }
};

QTEST_MAIN(tst_ChangePictures)
#include "tst_changepictures.moc"
