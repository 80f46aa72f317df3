/*
 * Finds the picture program, puts the arguments into the form that execv takes, and calls it. What
 * follows the call runs only when it fails.
 */
#include "handover.h"

#include "complain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace {

const QString PictureProgram = QStringLiteral("tessellon-map-pictures");

// Beside the tool when it runs where it was built; else where the install
// puts it, relative to the tool's folder (TESSELLON_PICTURES_FROM_BIN).
QString pictureProgram()
{
    const QDir folder(QCoreApplication::applicationDirPath());
    const QString beside = folder.filePath(PictureProgram);
    // Only the program beside the tool is tested. The installed path is returned untested, so a
    // missing program shows up as execv's error.
    if (QFileInfo(beside).isExecutable())
        return beside;
    return QDir::cleanPath(folder.filePath(QStringLiteral(TESSELLON_PICTURES_FROM_BIN)));
}

} // namespace

int HandOverToPictures(const QStringList &arguments)
{
    const QByteArray program = QFile::encodeName(pictureProgram());
    QList<QByteArray> encoded;
    for (const QString &argument : arguments)
        encoded.append(QFile::encodeName(argument));
    // Points into the bytes that encoded owns, so encoded must stay unchanged from here until
    // execv.
    std::vector<char *> argv;
    for (QByteArray &argument : encoded)
        argv.push_back(argument.data());
    // execv takes no count: the null pointer ends the list.
    argv.push_back(nullptr);
    execv(program.constData(), argv.data());
    Complain(QStringLiteral("tessellon-map: %1: the program that draws pictures cannot run: %2")
                 .arg(QFile::decodeName(program), QString::fromLocal8Bit(std::strerror(errno))));
    return 2;
}
