/*
 * Sends a command's result to a file or to standard output, and checks beforehand whether an
 * output name will do. Failures come back as text, and an empty string means success.
 */
#include "output.h"

#include "map/wholefile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

const QString StandardOutput = QStringLiteral("-");

namespace {

// Compares device and inode, so links and different spellings of one path count as the same file.
// An output that does not exist yet fails stat and so differs from the input.
bool sameFile(const QString &a, const QString &b)
{
    struct stat first, second;
    return stat(QFile::encodeName(a).constData(), &first) == 0 && stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

} // namespace

QString SaveContent(const QString &fileName, const QByteArray &content)
{
    const QString reason = SaveWhole(fileName, content);
    return reason.isEmpty() ? QString() : fileName + QStringLiteral(": ") + reason;
}

QString Deliver(const QString &output, const QByteArray &content)
{
    if (output != StandardOutput)
        return SaveContent(output, content);
    // fwrite may only fill the buffer, so a full disk can first show at the flush; both must
    // succeed.
    if (std::fwrite(content.constData(), 1, size_t(content.size()), stdout) == size_t(content.size())
        && std::fflush(stdout) == 0)
        return {};
    return QStringLiteral("standard output: ") + qt_error_string(errno);
}

QString UnfitOutput(const QString &input, const QString &output)
{
    if (output == StandardOutput)
        return {};
    if (const QString reason = NotPlainFileReason(output); !reason.isEmpty())
        return output + QStringLiteral(": ") + reason;
    if (sameFile(input, output))
        return output + QStringLiteral(": This is the input file; the result needs a file of its own.");
    return {};
}
