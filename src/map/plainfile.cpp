#include "plainfile.h"

#include "wholefile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace {

// A pipe tells no length: its first read, and each read of what is past the
// bound, asks for as much as a pipe holds by default.
constexpr qint64 PipeBlock = 64 * 1024;

// Why a file of mode is not read, or nothing.
QString kindReason(mode_t mode, FileKinds kinds)
{
    if (S_ISREG(mode) || (S_ISFIFO(mode) && kinds == FileKinds::PlainOrPipe))
        return {};
    if (S_ISDIR(mode))
        return QStringLiteral("This is a folder.");
    return kinds == FileKinds::Plain ? QStringLiteral("This is not a plain file.")
                                     : QStringLiteral("This is neither a plain file nor a pipe.");
}

// Its readers read in large blocks of their own: a buffer of QFile's would
// only add a read at the end.
QString openForReading(QFile &file)
{
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return file.errorString();
    return {};
}

// Opens fileName as reading takes it; returns why not, or nothing. The
// kind is known before the open: opening a device may act on it, and a
// pipe's open waits for its writer.
QString openFile(QFile &file, FileKinds kinds)
{
    if (kinds == FileKinds::Plain)
        return OpenPlainFile(file);
    struct stat status;
    if (stat(QFile::encodeName(file.fileName()).constData(), &status) == 0)
        if (const QString reason = kindReason(status.st_mode, kinds); !reason.isEmpty())
            return reason;
    return openForReading(file);
}

// Hands what is left of file to pastBound, a block at a time, to its end
// or a failed read.
void passOnTheRest(QFile &file, const std::function<void(QByteArrayView)> &pastBound)
{
    QByteArray block(PipeBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got <= 0)
            return;
        pastBound(QByteArrayView(block.constData(), got));
    }
}

// Reads file, open, into read.content up to the bound.
void readBounded(QFile &file, qint64 bound, PlainFile &read)
{
    const bool pipe = file.isSequential();
    // Straight into one buffer of the size said at the open, one byte past
    // the bound at most: that size may be out of date (the buffer then
    // grows), and a buffer of the whole bound would take its memory at once.
    const qint64 openedSize = pipe ? PipeBlock : file.size() - file.pos();
    qint64 size = 0;
    read.content.resize(std::min(openedSize, bound) + 1);
    for (;;) {
        if (size == read.content.size()) {
            if (size > bound)
                break;
            read.content.resize(std::min(2 * size, bound + 1));
        }
        const qint64 wanted = read.content.size() - size;
        const qint64 got = file.read(read.content.data() + size, wanted);
        size += std::max<qint64>(got, 0);
        // QFile reads a plain file until it has the bytes asked for or the
        // file ends, so a shorter read is the end: no read more to find it.
        // A pipe's read may come back short before its end, which only a
        // read of nothing tells.
        if (got <= 0 || (got < wanted && !pipe))
            break;
    }
    read.content.truncate(size);
    read.tooLarge = size > bound;
    read.grewWhileRead = read.tooLarge && !pipe;
}

PlainFile readOpen(QFile &file, const FileReading &reading)
{
    PlainFile read;
    if (!file.isSequential() && file.size() - file.pos() > reading.bound)
        read.tooLarge = true;
    else
        readBounded(file, reading.bound, read);
    // A pipe past the bound may never end: only a file is read to its end.
    if (read.tooLarge && reading.pastBound && !file.isSequential()) {
        reading.pastBound(read.content);
        passOnTheRest(file, reading.pastBound);
    }
    // A failed read tells its reason, not a length it may not have reached.
    if (file.error() != QFileDevice::NoError) {
        read.unreadable = file.errorString();
        read.tooLarge = read.grewWhileRead = false;
    }
    if (!read.ok())
        read.content.clear();
    return read;
}

} // namespace

QString OpenPlainFile(QFile &file)
{
    if (const QString reason = NotPlainFileReason(file.fileName()); !reason.isEmpty())
        return reason;
    return openForReading(file);
}

PlainFile ReadPlainFile(const QString &fileName, qint64 bound)
{
    return ReadPlainFile(fileName, FileReading{bound, FileKinds::Plain, {}});
}

PlainFile ReadPlainFile(const QString &fileName, const FileReading &reading)
{
    QFile file(fileName);
    if (QString reason = openFile(file, reading.kinds); !reason.isEmpty()) {
        PlainFile read;
        read.unreadable = std::move(reason);
        return read;
    }
    return readOpen(file, reading);
}

PlainFile ReadOpenFile(QFile &file, const FileReading &reading)
{
    struct stat status;
    PlainFile read;
    if (fstat(file.handle(), &status) != 0)
        read.unreadable = qt_error_string(errno);
    else
        read.unreadable = kindReason(status.st_mode, reading.kinds);
    return read.unreadable.isEmpty() ? readOpen(file, reading) : read;
}

MapResult PlainFileResult(const QString &fileName, const PlainFile &read, qint64 bound)
{
    MapResult result;
    result.file = fileName;
    if (!read.unreadable.isEmpty()) {
        result.failure = MapFailure::Unreadable;
        result.fileReason = read.unreadable;
    } else if (read.tooLarge) {
        result.failure = MapFailure::BadFile;
        result.reason =
            QStringLiteral("The file is longer than %1 MiB, far more than a map holds.").arg(bound / (1024 * 1024));
    }
    return result;
}
