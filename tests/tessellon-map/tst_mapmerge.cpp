// The three-way merge of maps by cell and field, without a process: which
// side each field takes, what conflicts, and the bytes that are kept.

#include "maptestsupport.h"

#include "mapversions/mapmerge.h"

#include <QTest>

namespace {

// The island with the name line and cell 40's line replaced where given.
QByteArray islandWith(const QByteArray &island, const QByteArray &name, const QByteArray &cell40)
{
    // Only '\n' is split off, so every piece of a CRLF file still ends in '\r'; a replacement gets
    // its own '\r' back before the join. Null, which {} gives, means keep the line, while an empty
    // but non-null array would replace it with an empty one.
    QList<QByteArray> lines = island.split('\n');
    if (!name.isNull())
        lines[0] = name + '\r';
    if (!cell40.isNull())
        lines[41] = cell40 + '\r';
    return lines.join('\n');
}

// Parses bytes that a test takes to be a valid map. It returns a value, so QVERIFY, which returns
// nothing from the function it stands in, cannot be used; a map that does not read ends the whole
// test program through qFatal instead.
RawMap rawMap(const QByteArray &content)
{
    RawMap raw;
    const MapResult read = RawMapFromBytes(content, raw);
    if (!read.ok())
        qFatal("not a map: %s", qPrintable(read.reason));
    return raw;
}

// A map derived from base: some of its lines replaced by random ones.
QByteArray derived(QRandomGenerator &random, const QByteArray &base)
{
    QList<QByteArray> lines = base.split('\n');
    // The upper bound is exclusive, so 0 to 11 lines are drawn. With 0 the result equals base, and
    // a line drawn twice keeps the later replacement.
    const int changes = random.bounded(0, 12);
    for (int k = 0; k < changes; ++k) {
        // Index 0 is the name and 1 to CellCount are the cells, so base must split into at least
        // CellCount + 1 lines for the index to be in range.
        const int line = random.bounded(CellCount + 1);
        lines[line] = (line == 0 ? randomText(random, 0, 20, true) : randomCellLine(random, true)) + '\r';
    }
    return lines.join('\n');
}

} // namespace

// Qt's macro must stand at global scope, hence after the unnamed namespace. The type is that of
// the "choices" column below.
Q_DECLARE_METATYPE(MergeChoices)

class tst_MapMerge : public QObject
{
    Q_OBJECT

    QByteArray m_island;

private slots:
    void initTestCase()
    {
        m_island = fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        QVERIFY(!m_island.isEmpty());
    }

    // Cell 40 of the island is "1:1:1": sand, walkable, layer 1; its name "Island".
    void mergeByField_data()
    {
        QTest::addColumn<QByteArray>("base"); // a null base line keeps the island's; "none" for no base
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QByteArray>("merged");
        // The ConflictWords text of the one expected conflict; an empty string means that the
        // merge must be without conflicts.
        QTest::addColumn<QString>("conflict");

        const QByteArray b = "1:1:1";
        QTest::newRow("tile: ours") << b << QByteArray("0:1:1") << b << QByteArray("0:1:1") << QString();
        QTest::newRow("tile: theirs") << b << b << QByteArray("3:1:1") << QByteArray("3:1:1") << QString();
        QTest::newRow("tile: both alike") << b << QByteArray("3:1:1") << QByteArray("3:1:1") << QByteArray("3:1:1")
                                          << QString();
        // Both sides left the base's 1, for 0 and for 3, so the tile conflicts. The merged line
        // holds 0 because mergeByField merges with MergeSide::Ours.
        QTest::newRow("tile: both apart") << b << QByteArray("0:1:1") << QByteArray("3:1:1") << QByteArray("0:1:1")
                                          << "cell 40 (column 4, row 2, line 42): tile: base sand, ours grass, theirs water";
        QTest::newRow("walkable: ours") << b << QByteArray("1:0:1") << b << QByteArray("1:0:1") << QString();
        QTest::newRow("walkable: theirs") << b << b << QByteArray("1:7:1") << QByteArray("1:7:1") << QString();
        QTest::newRow("walkable: both alike") << b << QByteArray("1:0:1") << QByteArray("1:0:1") << QByteArray("1:0:1")
                                              << QString();
        // The flag is compared and kept as a number, not as true or false: -1 here, and 7 and 5 in
        // other rows, come through as they were written.
        QTest::newRow("walkable: both apart") << b << QByteArray("1:0:1") << QByteArray("1:-1:1") << QByteArray("1:0:1")
                                              << "cell 40 (column 4, row 2, line 42): walkable: base 1, ours 0, theirs -1";
        QTest::newRow("layer: ours") << b << QByteArray("1:1:4") << b << QByteArray("1:1:4") << QString();
        QTest::newRow("layer: theirs") << b << b << QByteArray("1:1:12") << QByteArray("1:1:12") << QString();
        QTest::newRow("layer: both alike") << b << QByteArray("1:1:4") << QByteArray("1:1:4") << QByteArray("1:1:4")
                                           << QString();
        QTest::newRow("layer: both apart") << b << QByteArray("1:1:4") << QByteArray("1:1:5") << QByteArray("1:1:4")
                                           << "cell 40 (column 4, row 2, line 42): layer: base 1, ours 4, theirs 5";
        QTest::newRow("event: ours") << b << QByteArray("1:1:1,MSG=hi") << b << QByteArray("1:1:1,MSG=hi") << QString();
        // The event holds bytes that are not valid UTF-8, so passing it through decoded text would
        // change it.
        QTest::newRow("event: theirs") << b << b << QByteArray("1:1:1,WARP=\x81\xff:2")
                                       << QByteArray("1:1:1,WARP=\x81\xff:2") << QString();
        QTest::newRow("event: both alike") << b << QByteArray("1:1:1,MSG=hi") << QByteArray("1:1:1,MSG=hi")
                                           << QByteArray("1:1:1,MSG=hi") << QString();
        // The tab is a raw byte in the merged line but is written as \t in the conflict's words.
        // "base none" says that the base cell has no event, unlike the "(none)" of a merge without
        // a base.
        QTest::newRow("event: both apart")
            << b << QByteArray("1:1:1,MSG=a\tb") << QByteArray("1:1:1,DAMAGE=3") << QByteArray("1:1:1,MSG=a\tb")
            << "cell 40 (column 4, row 2, line 42): event: base none, ours \"MSG=a\\tb\", theirs \"DAMAGE=3\"";
        // Fields of one cell from both sides: the editor's writing, the event's bytes kept.
        QTest::newRow("tile ours, walkable theirs") << b << QByteArray("0:1:1") << QByteArray("1:0:1")
                                                    << QByteArray("0:0:1") << QString();
        // Only ours changed the tile and only theirs the event, so 3 joins theirs' event. The
        // event runs to the end of the line: the ',' and ':' inside it split nothing. The letters
        // after \x93 and \x81 must not be hex digits, or C++ would read them into the escape.
        QTest::newRow("tile ours, event theirs") << QByteArray("1:1:1,MSG=a") << QByteArray("3:1:1,MSG=a")
                                                 << QByteArray("1:1:1,MSG=\x93x\x81y,z:w")
                                                 << QByteArray("3:1:1,MSG=\x93x\x81y,z:w") << QString();
        // Tile 1 became 0 and 2, and walkable 1 became 0 and 5, so both conflict and keep ours.
        // Layer 1 was changed by theirs alone and becomes 3, which gives 0:0:3. Both fields are
        // told in one conflict, as conflicts are gathered by cell.
        QTest::newRow("two conflicts, one clean field")
            << b << QByteArray("0:0:1") << QByteArray("2:5:3") << QByteArray("0:0:3")
            << "cell 40 (column 4, row 2, line 42): tile: base sand, ours grass, theirs snow and ice; walkable: base "
               "1, ours 0, theirs 5";
        // The same fields in other bytes are no change.
        QTest::newRow("leading zero") << b << QByteArray("01:1:1") << QByteArray("3:1:1") << QByteArray("3:1:1")
                                      << QString();
        // Layer 12 beside an event would read back as layer 1.
        QTest::newRow("unwritable") << b << QByteArray("1:1:12") << QByteArray("1:1:1,MSG=x") << QByteArray("1:1:12")
                                    << "cell 40 (column 4, row 2, line 42): the merged cell cannot be written so "
                                       "that it reads back as itself; ours is kept";
        // A map added on both sides: what they agree on, and nothing else.
        QTest::newRow("no base: alike") << QByteArray("none") << QByteArray("0:1:1") << QByteArray("0:1:1")
                                        << QByteArray("0:1:1") << QString();
        // Without a base nothing tells which side changed the layer, so the mere difference of 1
        // and 2 is a conflict.
        QTest::newRow("no base: apart")
            << QByteArray("none") << QByteArray("0:1:1") << QByteArray("0:1:2") << QByteArray("0:1:1")
            << "cell 40 (column 4, row 2, line 42): layer: base (none), ours 1, theirs 2";
    }

    void mergeByField()
    {
        QFETCH(QByteArray, base);
        QFETCH(QByteArray, ours);
        QFETCH(QByteArray, theirs);
        QFETCH(QByteArray, merged);
        QFETCH(QString, conflict);
        // For "none" this map is built only so that b exists; MergeMaps is given a null pointer
        // instead of it.
        const RawMap b = rawMap(islandWith(m_island, {}, base == "none" ? QByteArray("1:1:1") : base));
        const MergedMap result = MergeMaps(base == "none" ? nullptr : &b, rawMap(islandWith(m_island, {}, ours)),
                                           rawMap(islandWith(m_island, {}, theirs)), MergeSide::Ours);
        // The whole file is compared, so a change to the name or to a cell other than 40 fails the
        // row too.
        QCOMPARE(result.content, islandWith(m_island, {}, merged));
        QVERIFY(result.readsBack);
        QStringList conflicts;
        for (const MergeConflict &c : result.conflicts)
            conflicts.append(ConflictWords(c));
        // Comparing lists checks the number of conflicts along with their words: a second entry
        // fails even if the first one is right.
        QCOMPARE(conflicts, conflict.isEmpty() ? QStringList() : QStringList{conflict});
    }

    void mergeTheName_data()
    {
        QTest::addColumn<QByteArray>("ours");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<MergeSide>("take");
        QTest::addColumn<QByteArray>("merged");
        QTest::addColumn<int>("conflicts");
        QTest::newRow("ours") << QByteArray("Isle") << QByteArray("Island") << MergeSide::Ours << QByteArray("Isle") << 0;
        QTest::newRow("theirs") << QByteArray("Island") << QByteArray("Atoll \xe9") << MergeSide::Ours
                                << QByteArray("Atoll \xe9") << 0;
        QTest::newRow("both alike") << QByteArray("Reef") << QByteArray("Reef") << MergeSide::Ours << QByteArray("Reef")
                                    << 0;
        QTest::newRow("both apart") << QByteArray("Reef") << QByteArray("Atoll") << MergeSide::Ours
                                    << QByteArray("Reef") << 1;
        // The side taken decides the content only: the conflict is still listed, so the count
        // stays 1.
        QTest::newRow("both apart, theirs taken") << QByteArray("Reef") << QByteArray("Atoll") << MergeSide::Theirs
                                                  << QByteArray("Atoll") << 1;
    }

    void mergeTheName()
    {
        QFETCH(QByteArray, ours);
        QFETCH(QByteArray, theirs);
        QFETCH(MergeSide, take);
        QFETCH(QByteArray, merged);
        QFETCH(int, conflicts);
        const RawMap base = rawMap(m_island);
        const MergedMap result = MergeMaps(&base, rawMap(islandWith(m_island, ours, {})),
                                           rawMap(islandWith(m_island, theirs, {})), take);
        QCOMPARE(result.content, islandWith(m_island, merged, {}));
        QCOMPARE(result.conflicts.size(), conflicts);
        // The comparison of sizes above has already returned if the list is empty, so first() has
        // an element. Both conflicting rows use Reef and Atoll, so one text serves them.
        if (conflicts)
            QCOMPARE(ConflictWords(result.conflicts.first()),
                     QStringLiteral("the name (line 1): name: base \"Island\", ours \"Reef\", theirs \"Atoll\""));
    }

    // Name "Island", cell 40 "1:1:1"; ours "Reef", "0:0:3"; theirs "Atoll", "3:1:2": the name, cell 40's
    // tile and its layer conflict, its walkable flag merges to ours' 0.
    void choicesSettleTheConflictsTheyName_data()
    {
        QTest::addColumn<bool>("hasBase");
        QTest::addColumn<MergeChoices>("choices");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QByteArray>("cell40");
        // Counts conflicts, not fields: the name is one and cell 40 another, however many of its
        // fields are open.
        QTest::addColumn<int>("unsettled");
        QTest::addColumn<int>("unmatched");

        // An empty rest leaves the conflicts that no take names unsettled, with ours in the
        // content. In a take, cell -1 is the name, and an empty field stands for all the
        // conflicting fields of the cell.
        const auto takes = [](std::optional<MergeSide> rest, QList<MergeTake> takes) {
            MergeChoices choices;
            choices.rest = rest;
            choices.takes = takes;
            return choices;
        };
        const auto tile = std::optional(CellField::Tile), layer = std::optional(CellField::Layer);
        QTest::newRow("none") << true << MergeChoices() << QByteArray("Reef") << QByteArray("0:0:3") << 2 << 0;
        // The cell becomes 3:0:2 and not theirs' 3:1:2: the walkable flag was changed by ours
        // alone, so it is no conflict and the choice does not reach it.
        QTest::newRow("the rest theirs") << true << MergeChoices(MergeSide::Theirs) << QByteArray("Atoll")
                                         << QByteArray("3:0:2") << 0 << 0;
        QTest::newRow("a cell theirs") << true << takes({}, {{40, {}, MergeSide::Theirs}}) << QByteArray("Reef")
                                       << QByteArray("3:0:2") << 1 << 0;
        // The tile goes back to the base's 1, but the layer is still open, so cell 40 stays
        // unsettled and the count remains 2.
        QTest::newRow("one field of two") << true << takes({}, {{40, tile, MergeSide::Base}}) << QByteArray("Reef")
                                          << QByteArray("1:0:3") << 2 << 0;
        QTest::newRow("each its own side")
            << true << takes({}, {{40, tile, MergeSide::Base}, {40, layer, MergeSide::Theirs}, {-1, {}, MergeSide::Base}})
            << QByteArray("Island") << QByteArray("1:0:2") << 0 << 0;
        // The first take gives ours for tile and layer, then the second overrides the tile alone:
        // 3 from theirs, layer 3 from ours. Cell 40 is settled, which leaves the name.
        QTest::newRow("the last take wins")
            << true << takes({}, {{40, {}, MergeSide::Ours}, {40, tile, MergeSide::Theirs}}) << QByteArray("Reef")
            << QByteArray("3:0:3") << 1 << 0;
        // The layer's own take gives 2 although the rest asks for ours; the rest settles only what
        // no take named, here the tile and the name.
        QTest::newRow("takes before the rest") << true << takes(MergeSide::Ours, {{40, layer, MergeSide::Theirs}})
                                               << QByteArray("Reef") << QByteArray("0:0:2") << 0 << 0;
        // A take that meets no conflict changes nothing: the flag keeps ours' 0, and the take is
        // reported in unmatched.
        QTest::newRow("a field that merged") << true << takes({}, {{40, std::optional(CellField::Walkable), MergeSide::Theirs}})
                                             << QByteArray("Reef") << QByteArray("0:0:3") << 2 << 1;
        QTest::newRow("a cell that merged") << true << takes({}, {{41, {}, MergeSide::Theirs}}) << QByteArray("Reef")
                                            << QByteArray("0:0:3") << 2 << 1;
        // A map added on both sides has no base to take; its walkable flag conflicts too.
        QTest::newRow("no base to take") << false << takes({}, {{40, {}, MergeSide::Base}}) << QByteArray("Reef")
                                         << QByteArray("0:0:3") << 2 << 1;
    }

    void choicesSettleTheConflictsTheyName()
    {
        QFETCH(bool, hasBase);
        QFETCH(MergeChoices, choices);
        QFETCH(QByteArray, name);
        QFETCH(QByteArray, cell40);
        QFETCH(int, unsettled);
        QFETCH(int, unmatched);
        const RawMap base = rawMap(m_island);
        const MergedMap result =
            MergeMaps(hasBase ? &base : nullptr, rawMap(islandWith(m_island, "Reef", "0:0:3")),
                      rawMap(islandWith(m_island, "Atoll", "3:1:2")), choices);
        QCOMPARE(result.content, islandWith(m_island, name, cell40));
        QVERIFY(result.readsBack);
        QCOMPARE(result.unsettled(), unsettled);
        QCOMPARE(result.unmatched.size(), unmatched);
        // Settled conflicts stay in the list, so it holds the name and cell 40 in every row,
        // whatever was chosen.
        QCOMPARE(result.conflicts.size(), 2);
    }

    // Taken whole, a side keeps every byte: line ends, events, bytes 0x80 to 0xFF.
    void identitiesKeepEveryByte_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 40; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    void identitiesKeepEveryByte()
    {
        QFETCH(quint32, seed);
        // All three maps draw from this one generator, so a seed repeats its failure only while
        // the order of the draws below stays the same.
        QRandomGenerator random(seed);
        const QByteArray b = randomMapFile(random, true);
        // Odd seeds make ours a near copy of the base, as an edit would; even seeds make it an
        // unrelated map, so that the merge also meets sides that differ widely.
        const QByteArray x = seed % 2 ? derived(random, b) : randomMapFile(random, true);
        const QByteArray y = derived(random, b);
        const RawMap base = rawMap(b), ours = rawMap(x), theirs = rawMap(y);

        // In these four merges one side equals the base or both sides are equal, so the result
        // must be the raw input bytes, not merely a map with equal fields.
        QCOMPARE(MergeMaps(&base, ours, base, MergeSide::Ours).content, x);
        QCOMPARE(MergeMaps(&base, base, theirs, MergeSide::Ours).content, y);
        QCOMPARE(MergeMaps(&base, ours, ours, MergeSide::Theirs).content, x);
        QCOMPARE(MergeMaps(nullptr, ours, ours, MergeSide::Ours).content, x);
        for (const MergeSide take : {MergeSide::Ours, MergeSide::Theirs}) {
            const MergedMap result = MergeMaps(&base, ours, theirs, take);
            QVERIFY(result.readsBack);
            // Whether there are conflicts must not depend on the side taken, so the result for
            // either side is held against a merge that takes ours.
            QCOMPARE(result.conflicts.isEmpty(), MergeMaps(&base, ours, theirs, MergeSide::Ours).conflicts.isEmpty());
        }
    }
};

// Runs the tests under a QCoreApplication, without Qt GUI. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_MapMerge)
#include "tst_mapmerge.moc"
