// ReadPlainFile: a plain file read whole up to its reader's bound, the bound
// itself included; anything else is refused without its content.

#include "map/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_PlainFile : public QObject
{
    Q_OBJECT

private slots:
    void readsUpToTheBound_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<bool>("tooLarge");
        QTest::newRow("empty") << qint64(0) << qint64(10) << false;
        QTest::newRow("within") << qint64(9) << qint64(10) << false;
        QTest::newRow("at the bound") << qint64(10) << qint64(10) << false;
        QTest::newRow("a byte past") << qint64(11) << qint64(10) << true;
        QTest::newRow("many blocks, at the bound") << qint64(300000) << qint64(300000) << false;
        QTest::newRow("many blocks, a byte past") << qint64(300001) << qint64(300000) << true;
    }
    void readsUpToTheBound()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, bound);
        QFETCH(bool, tooLarge);
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("file"));
        QByteArray content(size, 'x');
        for (qint64 i = 0; i < size; i += 997)
            content[i] = char('a' + i % 26);
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == size);
        file.close();

        const PlainFile read = ReadPlainFile(name, bound);
        QCOMPARE(read.unreadable, QString());
        QCOMPARE(read.tooLarge, tooLarge);
        QCOMPARE(read.grewWhileRead, false);
        QCOMPARE(read.ok(), !tooLarge);
        QCOMPARE(read.content, tooLarge ? QByteArray() : content);
    }

    // A file of /proc says it is empty and then holds more: the bound
    // holds against what is read, not against the size said at the open.
    void boundsWhatIsReadAfterTheOpen()
    {
        const QString status = QStringLiteral("/proc/self/status");
        QCOMPARE(QFileInfo(status).size(), 0);
        const PlainFile read = ReadPlainFile(status, 16);
        QCOMPARE(read.unreadable, QString());
        QVERIFY(read.tooLarge);
        QVERIFY(read.grewWhileRead);
        QCOMPARE(read.content, QByteArray());
        QVERIFY(ReadPlainFile(status, 1024 * 1024).content.startsWith("Name:"));
    }

    void refusesWhatIsNoPlainFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QStringLiteral("missing");
        QTest::newRow("folder") << QStringLiteral(".");
        QTest::newRow("device") << QStringLiteral("/dev/zero");
    }
    void refusesWhatIsNoPlainFile()
    {
        QFETCH(QString, name);
        QTemporaryDir folder;
        const PlainFile read = ReadPlainFile(name.startsWith(u'/') ? name : folder.filePath(name), 1024);
        QVERIFY(!read.unreadable.isEmpty());
        QVERIFY(!read.ok());
        QCOMPARE(read.content, QByteArray());
    }
};

QTEST_MAIN(tst_PlainFile)
#include "tst_plainfile.moc"
