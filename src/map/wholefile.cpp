#include "wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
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

bool writeAllAt(int fd, const QByteArray &bytes)
{
    return whole(bytes.size(), [&](qsizetype done) {
        return pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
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

// A new file beside target, made by us alone (O_EXCL): open for writing, or -1.
int createBeside(const QString &target, QByteArray &tempName, mode_t mode)
{
    const QFileInfo info(target);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = QFile::encodeName(info.path() + QStringLiteral("/.") + info.fileName() + u'.'
                                     + QString::number(QRandomGenerator::global()->generate(), 36)
                                     + QStringLiteral(".tmp"));
        const int fd = open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

QString replaceThroughNewFile(const QByteArray &target, const struct stat *old, int fd,
                              const QByteArray &tempName, const QByteArray &content)
{
    auto failed = [&](bool stillOpen) {
        const QString reason = systemReason();
        if (stillOpen)
            close(fd);
        unlink(tempName.constData());
        return reason;
    };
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
    return {};
}

// For a writable file in a folder that takes no new files. Reserving the
// new size first means a full disk or a quota stops the save before any
// byte changes; a later write error puts the old bytes back.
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
    if (!writeAllAt(fd, content) || ftruncate(fd, off_t(content.size())) != 0 || fdatasync(fd) != 0) {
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

    QByteArray tempName;
    // Until its mode is set, a copy of an existing file is for us alone.
    const int fd = createBeside(targetName, tempName, exists ? 0600 : 0666);
    if (fd >= 0)
        return replaceThroughNewFile(target, exists ? &old : nullptr, fd, tempName, content);
    if (exists && (errno == EACCES || errno == EPERM))
        return rewriteInPlace(target, content);
    return systemReason();
}
