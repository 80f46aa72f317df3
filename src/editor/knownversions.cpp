#include "knownversions.h"

#include "map/mapsize.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

QString key(const QFileInfo &file)
{
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

// A version is the file's size and the hash of its bytes up to the most a
// map file may take, as much as the map reader reads: a huge file named like
// a map costs a bounded read, not minutes.
constexpr qint64 HashedBytes = LargestMapFile;
constexpr qint64 ChunkBytes = qint64(1) << 20;

// The size and the hash of the file's bytes, or nothing when it cannot be read.
QByteArray versionOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 hashed = 0;
    while (hashed < HashedBytes) {
        const QByteArray chunk = file.read(std::min(ChunkBytes, HashedBytes - hashed));
        if (chunk.isEmpty())
            break;
        hash.addData(chunk);
        hashed += chunk.size();
    }
    if (file.error() != QFileDevice::NoError)
        return QByteArray();
    return QByteArray::number(file.size()) + ':' + hash.result();
}

} // namespace

void KnownVersions::remember(const QString &fileName)
{
    const QFileInfo file(fileName);
    const QByteArray version = file.isFile() ? versionOf(fileName) : QByteArray();
    if (version.isEmpty())
        m_versions.remove(key(file));
    else
        m_versions.insert(key(file), version);
}

std::optional<QDateTime> KnownVersions::changedSince(const QString &fileName) const
{
    const QFileInfo file(fileName);
    const auto known = m_versions.constFind(key(file));
    if (!file.exists() || known == m_versions.constEnd() || versionOf(fileName) == *known)
        return std::nullopt;
    return file.lastModified();
}
