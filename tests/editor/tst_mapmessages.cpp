// The editor's words for each kind of failure of a map file.

#include "editor/mapmessages.h"
#include "map/mapread.h"

#include <QBuffer>
#include <QTest>

// QFETCH and addColumn carry a MapResult inside a QVariant, which needs the type declared to Qt.
// The macro has to stand at global scope, so it comes before the unnamed namespace.
Q_DECLARE_METATYPE(MapResult)

namespace {

// The path is the same in every result, so the rows can spell it out in the expected text. A
// reason found in the content goes in reason, one about the file itself in fileReason.
MapResult failure(MapFailure kind, const QString &reason, int line, const QString &fileReason = {})
{
    MapResult result;
    result.failure = kind;
    result.reason = reason;
    result.line = line;
    result.file = QStringLiteral("maps/a.cms");
    result.fileReason = fileReason;
    return result;
}

// What the reader makes of content.
MapResult readResult(QByteArray content)
{
    // QBuffer reads through a pointer to content, so content must outlive the read. The map is
    // dropped, as only the result matters here.
    TileMap map;
    QBuffer buffer(&content);
    buffer.open(QIODevice::ReadOnly);
    return ReadMap(buffer, map);
}

} // namespace

class tst_MapMessages : public QObject
{
    Q_OBJECT

private slots:
    void readFailures_data()
    {
        QTest::addColumn<MapResult>("result");
        QTest::addColumn<QString>("text");
        const QString unsupported = UnsupportedFileMessage;
        // Pins the wording once, letter for letter. The rows below build on the constant.
        QCOMPARE(unsupported,
                 QStringLiteral("This seemes to be an old version, or an unsupported filetype. Unable to open file."));
        QTest::newRow("short line: the designed message alone")
            << failure(MapFailure::ShortLine, QStringLiteral("the line has fewer than the three fields"), 42)
            << unsupported;
        QTest::newRow("bad line") << failure(MapFailure::BadLine, QStringLiteral("the tile type 7 is not 0 to 3 or 5."), 42)
                                  << unsupported + QStringLiteral("\nLine 42: the tile type 7 is not 0 to 3 or 5.");
        QTest::newRow("bad file") << failure(MapFailure::BadFile, QStringLiteral("The file is empty."), 1)
                                  << unsupported + QStringLiteral("\nThe file is empty.");
        // A line git left where the second cell should be: named, not a short line.
        QTest::newRow("conflict markers") << readResult("Island\r\n3:0:1\r\n<<<<<<< HEAD\r\n3:0:1\r\n")
                                          << unsupported + QStringLiteral("\nThe file holds git conflict markers at line 3.");
        // A full stop is added after the system's words. The next row's reason already ends in one
        // and gets no second.
        QTest::newRow("system's reason") << failure(MapFailure::Unreadable, {}, 0, QStringLiteral("Permission denied"))
                                         << unsupported + QStringLiteral("\nmaps/a.cms: Permission denied.");
        QTest::newRow("no plain file") << failure(MapFailure::Unreadable, {}, 0, QStringLiteral("This is a folder."))
                                       << unsupported + QStringLiteral("\nmaps/a.cms: This is a folder.");
    }
    void readFailures()
    {
        QFETCH(MapResult, result);
        QFETCH(QString, text);
        QCOMPARE(ReadFailureText(result), text);
    }

    void saveFailures_data()
    {
        QTest::addColumn<MapResult>("result");
        QTest::addColumn<QString>("text");
        // Unlike the read text, the save text adds no full stop to the system's reason.
        QTest::newRow("disk full") << failure(MapFailure::Unwritable, {}, 0, QStringLiteral("No space left on device"))
                                   << QStringLiteral("The map could not be saved to maps/a.cms.\nNo space left on device");
        // For Unstorable the second line comes from reason, as fileReason is empty.
        QTest::newRow("text a file cannot hold")
            << failure(MapFailure::Unstorable, QStringLiteral("The map name holds a character that a map file cannot store."), 0)
            << QStringLiteral("The map could not be saved to maps/a.cms.\n"
                              "The map name holds a character that a map file cannot store.");
    }
    void saveFailures()
    {
        QFETCH(MapResult, result);
        QFETCH(QString, text);
        QCOMPARE(SaveFailureText(result), text);
    }
};

// Only strings are compared, so no application object is needed.
QTEST_APPLESS_MAIN(tst_MapMessages)
#include "tst_mapmessages.moc"
