// ReadPlainFile: a plain file read whole up to its reader's bound, the bound
// itself included; a pipe too when its reader takes one; anything else is
// refused without its content.

#include "map/plainfile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// size bytes, not all alike, so that a byte read out of place shows.
QByteArray patterned(qint64 size)
{
    QByteArray content(size, 'x');
    for (qint64 i = 0; i < size; i += 997)
        content[i] = char('a' + i % 26);
    return content;
}

// Writes content into the pipe name in small writes, as a slow writer
// does, from a thread of its own; stops when the reader has gone.
std::thread writePipe(const QString &name, const QByteArray &content)
{
    return std::thread([name = QFile::encodeName(name), content] {
        const int fd = open(name.constData(), O_WRONLY | O_CLOEXEC);
        for (qsizetype at = 0; fd >= 0 && at < content.size();) {
            const ssize_t n = write(fd, content.constData() + at, size_t(std::min<qsizetype>(4000, content.size() - at)));
            if (n <= 0)
                break;
            at += n;
        }
        if (fd >= 0)
            close(fd);
    });
}

QString makePipe(const QTemporaryDir &folder)
{
    const QString name = folder.filePath(QStringLiteral("pipe"));
    return mkfifo(QFile::encodeName(name).constData(), 0600) == 0 ? name : QString();
}

} // namespace

class tst_PlainFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A reader that stops at the bound leaves the pipe's writer an error, not the signal.
        std::signal(SIGPIPE, SIG_IGN);
    }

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
        const QByteArray content = patterned(size);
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

    // A pipe comes in reads of what its writer has written so far: it is
    // read to its end, within the same bound, and a pipe past the bound
    // is refused as soon as the bound is passed.
    void readsAPipeWhenAsked_data()
    {
        readsUpToTheBound_data();
    }
    void readsAPipeWhenAsked()
    {
        QFETCH(qint64, size);
        QFETCH(qint64, bound);
        QFETCH(bool, tooLarge);
        QTemporaryDir folder;
        const QString pipe = makePipe(folder);
        QVERIFY(!pipe.isEmpty());
        const QByteArray content = patterned(size);
        std::thread writer = writePipe(pipe, content);
        const PlainFile read = ReadPlainFile(pipe, FileReading{bound, FileKinds::PlainOrPipe, {}});
        writer.join();
        QCOMPARE(read.unreadable, QString());
        QCOMPARE(read.tooLarge, tooLarge);
        QCOMPARE(read.grewWhileRead, false);
        QCOMPARE(read.content, tooLarge ? QByteArray() : content);
    }

    // Past the bound, every byte of a file, from the first, goes to
    // pastBound in order, and none is kept; within it, none goes there. A
    // pipe, which may never end, is not read past the bound.
    void handsOnWhatIsPastTheBound_data()
    {
        QTest::addColumn<bool>("pipe");
        QTest::addColumn<qint64>("size");
        QTest::newRow("file within") << false << qint64(1000);
        QTest::newRow("file past") << false << qint64(300001);
        QTest::newRow("pipe within") << true << qint64(1000);
        QTest::newRow("pipe past") << true << qint64(300001);
    }
    void handsOnWhatIsPastTheBound()
    {
        QFETCH(bool, pipe);
        QFETCH(qint64, size);
        const qint64 bound = 300000;
        QTemporaryDir folder;
        const QByteArray content = patterned(size);
        QString name = folder.filePath(QStringLiteral("file"));
        std::thread writer;
        if (pipe) {
            name = makePipe(folder);
            QVERIFY(!name.isEmpty());
            writer = writePipe(name, content);
        } else {
            QFile file(name);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == size);
        }
        QByteArray handedOn;
        const PlainFile read = ReadPlainFile(
            name, FileReading{bound, FileKinds::PlainOrPipe, [&](QByteArrayView bytes) { handedOn += bytes; }});
        if (writer.joinable())
            writer.join();
        QCOMPARE(read.unreadable, QString());
        QCOMPARE(read.tooLarge, size > bound);
        QCOMPARE(read.content, size > bound ? QByteArray() : content);
        QCOMPARE(handedOn, size > bound && !pipe ? content : QByteArray());
    }

    // An open file is read from where it stands; standard input is one.
    void readsAnOpenFile()
    {
        QTemporaryDir folder;
        const QString name = folder.filePath(QStringLiteral("file"));
        const QByteArray content = patterned(5000);
        QFile written(name);
        QVERIFY(written.open(QIODevice::WriteOnly) && written.write(content) == content.size());
        written.close();
        const int fd = open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        QCOMPARE(lseek(fd, 10, SEEK_SET), off_t(10));
        QFile file;
        QVERIFY(file.open(fd, QIODevice::ReadOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle));
        const PlainFile read = ReadOpenFile(file, FileReading{5000, FileKinds::PlainOrPipe, {}});
        QCOMPARE(read.unreadable, QString());
        QCOMPARE(read.content, content.mid(10));
    }

    // A reader of plain files alone refuses a pipe without waiting for its
    // writer; one that takes pipes still refuses a folder and a device.
    void refusesKindsNotTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kinds");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe, plain files alone") << QStringLiteral("pipe") << int(FileKinds::Plain)
                                                 << QStringLiteral("This is not a plain file.");
        QTest::newRow("folder") << QStringLiteral(".") << int(FileKinds::PlainOrPipe)
                                << QStringLiteral("This is a folder.");
        QTest::newRow("device") << QStringLiteral("/dev/zero") << int(FileKinds::PlainOrPipe)
                                << QStringLiteral("This is neither a plain file nor a pipe.");
        QTest::newRow("missing") << QStringLiteral("missing") << int(FileKinds::PlainOrPipe)
                                 << QStringLiteral("No such file or directory");
    }
    void refusesKindsNotTaken()
    {
        QFETCH(QString, name);
        QFETCH(int, kinds);
        QFETCH(QString, reason);
        QTemporaryDir folder;
        QVERIFY(!makePipe(folder).isEmpty());
        const QString path = name.startsWith(u'/') ? name : folder.filePath(name);
        const PlainFile read = ReadPlainFile(path, FileReading{1024, FileKinds(kinds), {}});
        QCOMPARE(read.unreadable, reason);
        QCOMPARE(read.content, QByteArray());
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
