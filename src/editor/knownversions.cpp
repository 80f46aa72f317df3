#include "knownversions.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace {

QString key(const QFileInfo &file)
{
    const QString canonical = file.canonicalFilePath();
    return canonical.isEmpty() ? file.absoluteFilePath() : canonical;
}

// The hash of the file's bytes, or nothing when it cannot be read whole.
QByteArray hashOf(const QString &fileName)
{
    QFile file(fileName);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return QByteArray();
    return hash.result();
}

} // namespace

void KnownVersions::remember(const QString &fileName)
{
    const QFileInfo file(fileName);
    if (file.isFile())
        m_hashes.insert(key(file), hashOf(fileName));
}

std::optional<QDateTime> KnownVersions::changedSince(const QString &fileName) const
{
    const QFileInfo file(fileName);
    const auto known = m_hashes.constFind(key(file));
    if (!file.exists() || known == m_hashes.constEnd())
        return std::nullopt;
    const QByteArray now = hashOf(fileName);
    if (!now.isEmpty() && now == *known)
        return std::nullopt;
    return file.lastModified();
}
