#include "wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A failure's reason in the system's words, taken from errno.
QString systemReason()
{
    return qt_error_string(errno);
}

// Repeats transfer (a pread or pwrite from the given offset on) until size
// bytes are done; false on a failure, with errno set, or at a short end.
template<typename Transfer>
bool whole(qsizetype size, Transfer transfer)
{
    for (qsizetype done = 0; done < size;) {
        const ssize_t n = transfer(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool writeAllAt(int fd, QByteArrayView bytes, qsizetype offset = 0)
{
    return whole(bytes.size(), [&](qsizetype done) {
        return pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
    });
}

bool readAll(int fd, qint64 size, QByteArray &bytes)
{
    bytes.resize(size);
    return whole(bytes.size(), [&](qsizetype done) {
        return pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
    });
}

// The file that saving fileName writes: the end of its chain of symbolic
// links, so that a link stays a link, as editors keep it.
QString finalTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int depth = 0; depth < 40 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    return info.filePath();
}

// The start of the names of target's temporary files, ".tessellon-" and
// eight hex digits of a hash of target's name: the same for every save of
// target, and as long for a name of 255 bytes as for one of 5. Eight random
// hex digits and ".tmp" follow.
QString temporaryMark(const QString &target)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(QFileInfo(target).fileName()),
                                                     QCryptographicHash::Sha256);
    return QStringLiteral(".tessellon-") + QString::fromLatin1(hash.toHex().left(8)) + u'-';
}

bool sameFile(int fd, const QByteArray &name)
{
    struct stat opened, named;
    return fstat(fd, &opened) == 0 && lstat(name.constData(), &named) == 0 && S_ISREG(named.st_mode)
           && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// A temporary file is locked as long as its save runs, so that no other save
// takes it for one left behind. A file removed before it was locked is no
// longer ours to write.
bool lockedUnderItsName(int fd, const QByteArray &name)
{
    int locked;
    do
        locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    return locked == 0 && sameFile(fd, name);
}

// A new file beside target, made by us alone (O_EXCL) and locked: open for
// writing, or -1.
int createBeside(const QString &target, QByteArray &tempName, mode_t mode)
{
    const QFileInfo info(target);
    const QString start = info.path() + u'/' + temporaryMark(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString random = QString::number(QRandomGenerator::global()->generate(), 16).rightJustified(8, u'0');
        tempName = QFile::encodeName(start + random + QStringLiteral(".tmp"));
        const int fd = open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            return -1;
        if (fd >= 0 && lockedUnderItsName(fd, tempName))
            return fd;
        if (fd >= 0)
            close(fd);
    }
    errno = EEXIST;
    return -1;
}

// Removes the temporary files of target that saves cut short by a kill or a
// crash left behind: those with target's mark that no running save holds
// locked. Anything else of that name (a link, a pipe) is left alone.
void removeLeftTemporaries(const QString &target)
{
    const QFileInfo info(target);
    const QDir folder(info.path());
    const QStringList names = folder.entryList({temporaryMark(target) + QStringLiteral("????????.tmp")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::CaseSensitive);
    for (const QString &name : names) {
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        const int fd = open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, path))
            unlink(path.constData());
        close(fd);
    }
}

// A sticky folder, such as /tmp, lets no one but root, the folder's owner
// and the file's own owner rename over a file, however writable it is.
bool renameRefused(const QString &target, const struct stat &old)
{
    struct stat folder;
    const uid_t user = geteuid();
    return stat(QFile::encodeName(QFileInfo(target).path()).constData(), &folder) == 0
           && (folder.st_mode & S_ISVTX) != 0 && user != 0 && folder.st_uid != user && old.st_uid != user;
}

QString replaceThroughNewFile(const QByteArray &target, const struct stat *old, int fd,
                              const QByteArray &tempName, const QByteArray &content)
{
    // The lock goes with the last descriptor of the file: this one keeps it
    // over the close below, until the file has its new name.
    const int lock = dup(fd);
    auto failed = [&](bool stillOpen) {
        const QString reason = systemReason();
        if (stillOpen)
            close(fd);
        unlink(tempName.constData());
        close(lock);
        return reason;
    };
    if (lock < 0)
        return failed(true);
    if (old) {
        // Only root may give a file away; anyone else's copy becomes theirs.
        if (old->st_uid != geteuid() || old->st_gid != getegid())
            (void)!fchown(fd, old->st_uid, old->st_gid);
        if (fchmod(fd, old->st_mode & 07777) != 0)
            return failed(true);
    }
    if (!writeAllAt(fd, content) || fdatasync(fd) != 0)
        return failed(true);
    // Closed before the rename: a close that fails must leave the old file.
    if (close(fd) != 0)
        return failed(false);
    if (rename(tempName.constData(), target.constData()) != 0)
        return failed(false);
    close(lock);
    return {};
}

// The first bytes of a file being rewritten in place, until the rest is
// written: an empty first line, then a line that starts with no tile type.
// A save cut short leaves a file that the reader refuses at line 2, never
// one that reads as a map of old and new lines.
const QByteArray Unfinished = "\r\n?";

// content written over the file fd in the order above, each step on the
// disk before the next.
bool writeMarked(int fd, const QByteArray &content)
{
    const bool marked = content.size() > Unfinished.size();
    if (marked && (!writeAllAt(fd, Unfinished) || fdatasync(fd) != 0))
        return false;
    const qsizetype rest = marked ? Unfinished.size() : 0;
    if (!writeAllAt(fd, QByteArrayView(content).sliced(rest), rest) || ftruncate(fd, off_t(content.size())) != 0
        || fdatasync(fd) != 0)
        return false;
    return !marked || (writeAllAt(fd, QByteArrayView(content).first(rest)) && fdatasync(fd) == 0);
}

// For a writable file in a folder that takes no new files, or whose rename
// is refused. The file is opened as it is, never created. Reserving the new
// size first means a full disk or a quota stops the save before any byte
// changes; a later write error puts the old bytes back.
QString rewriteInPlace(const QByteArray &target, const QByteArray &content)
{
    const int fd = open(target.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return systemReason();
    struct stat st;
    QByteArray old;
    if (fstat(fd, &st) != 0 || !readAll(fd, st.st_size, old)) {
        const QString reason = systemReason();
        close(fd);
        return reason;
    }
    if (const int error = posix_fallocate(fd, 0, off_t(qMax<qsizetype>(content.size(), 1))); error != 0) {
        close(fd);
        return qt_error_string(error);
    }
    if (!writeMarked(fd, content)) {
        const QString reason = systemReason();
        if (writeAllAt(fd, old))
            (void)!ftruncate(fd, off_t(old.size()));
        fdatasync(fd);
        close(fd);
        return reason;
    }
    return close(fd) == 0 ? QString() : systemReason();
}

} // namespace

QString NotPlainFileReason(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (info.isDir())
        return QStringLiteral("This is a folder.");
    if (info.exists() && !info.isFile())
        return QStringLiteral("This is not a plain file.");
    return {};
}

QString SaveWhole(const QString &fileName, const QByteArray &content)
{
    const QString targetName = finalTarget(fileName);
    if (const QString reason = NotPlainFileReason(targetName); !reason.isEmpty())
        return reason;
    const QByteArray target = QFile::encodeName(targetName);
    struct stat old;
    const bool exists = stat(target.constData(), &old) == 0;
    // A file its owner protected stays as it is, whatever its folder allows.
    if (exists && faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0)
        return systemReason();

    QString reason;
    QByteArray tempName;
    if (exists && renameRefused(targetName, old))
        reason = rewriteInPlace(target, content);
    // Until its mode is set, a copy of an existing file is for us alone.
    else if (const int fd = createBeside(targetName, tempName, exists ? 0600 : 0666); fd >= 0)
        reason = replaceThroughNewFile(target, exists ? &old : nullptr, fd, tempName, content);
    else if (exists && (errno == EACCES || errno == EPERM))
        reason = rewriteInPlace(target, content);
    else
        reason = systemReason();
    if (reason.isEmpty())
        removeLeftTemporaries(targetName);
    return reason;
}
