/*
 * Keeps one small JSON file for each recorded map inside the git directory, and rewrites or
 * removes it as the map's conflicts are settled. The map's path is hashed into the file's name, so
 * writing, reading and clearing meet at the same file with no index to keep. The path also stands
 * inside the file, since a listing cannot get it back from the hash. The functions that take a
 * file name first find the repository around it, then hand over to those that take a git directory
 * and a path.
 */
#include "mergerecord.h"

#include "gitrun.h"
#include "mergefiles.h"

#include "map/wholefile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <utility>

namespace {

// Far more than a record's path, fingerprint and conflict lines take.
constexpr qint64 LargestRecord = 1024 * 1024;

// The records, one file each, inside the git directory, which git never
// commits and each worktree has of its own.
QString recordFolder(const QString &gitDir)
{
    return QDir(gitDir).filePath(QStringLiteral("tessellon/merges"));
}

// A path may hold any character: the file is named by its SHA-1.
QString recordFile(const QString &gitDir, const QString &path)
{
    // The digest is 40 hex digits, so a path with slashes, such as maps/a.cms, gives one flat file
    // and needs no folders below.
    const QByteArray name = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QDir(recordFolder(gitDir)).filePath(QString::fromLatin1(name));
}

QByteArray recordBytes(const MergeRecord &record)
{
    // recordOf looks these four keys up by the same names: a key renamed here must be renamed
    // there too.
    const QJsonObject object{{QStringLiteral("path"), record.path},
                             {QStringLiteral("head"), QString::fromLatin1(record.head)},
                             {QStringLiteral("sha256"), QString::fromLatin1(record.sha256)},
                             {QStringLiteral("conflicts"), QJsonArray::fromStringList(record.conflicts)}};
    return QJsonDocument(object).toJson();
}

std::optional<MergeRecord> recordOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Bytes that are no JSON, or that the bound cuts short, parse to an empty object, so the check
    // on path and sha256 below turns them away.
    const QJsonObject object = QJsonDocument::fromJson(file.read(LargestRecord)).object();
    MergeRecord record{object.value(QStringLiteral("path")).toString(),
                       object.value(QStringLiteral("head")).toString().toLatin1(),
                       object.value(QStringLiteral("sha256")).toString().toLatin1(),
                       {}};
    for (const QJsonValue &line : object.value(QStringLiteral("conflicts")).toArray())
        record.conflicts.append(line.toString());
    // An empty head is let through, for it stands for a repository without a commit.
    if (record.path.isEmpty() || record.sha256.isEmpty())
        return std::nullopt;
    return record;
}

// The repository around fileName and its path there.
std::optional<std::pair<GitPlace, QString>> placeOf(const QString &fileName)
{
    const QFileInfo file(fileName);
    const std::optional<GitPlace> place = FindGitPlace(file.absolutePath());
    if (!place)
        return std::nullopt;
    // canonicalFilePath follows symbolic links, so a map reached through a linked folder gets the
    // real file's path. With the top at /w, /w/maps/a.cms gives maps/a.cms.
    return std::pair{*place, QDir(place->top).relativeFilePath(file.canonicalFilePath())};
}

} // namespace

QByteArray MapFingerprint(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

QString WriteMergeRecord(const QString &gitDir, const MergeRecord &record)
{
    // mkpath also succeeds when the folder is already there, so only a real failure ends here.
    if (!QDir().mkpath(recordFolder(gitDir)))
        return recordFolder(gitDir) + QStringLiteral(": the folder cannot be made.");
    const QString fileName = recordFile(gitDir, record.path);
    const QString reason = SaveWhole(fileName, recordBytes(record));
    return reason.isEmpty() ? QString() : fileName + QStringLiteral(": ") + reason;
}

std::optional<MergeRecord> ReadMergeRecord(const QString &gitDir, const QString &path)
{
    std::optional<MergeRecord> record = recordOf(recordFile(gitDir, path));
    // The path inside must be the one asked for: a file under this name that speaks of another map
    // counts as no record.
    return record && record->path == path ? record : std::nullopt;
}

QList<MergeRecord> ReadMergeRecords(const QString &gitDir)
{
    QList<MergeRecord> records;
    const QDir folder(recordFolder(gitDir));
    // A missing folder lists no files and gives an empty list; a file that recordOf turns away is
    // passed over.
    for (const QString &name : folder.entryList(QDir::Files))
        if (std::optional<MergeRecord> record = recordOf(folder.filePath(name)))
            records.append(*record);
    // The files are named by hashes, so their order in the folder says nothing about the paths.
    std::sort(records.begin(), records.end(),
              [](const MergeRecord &a, const MergeRecord &b) { return a.path < b.path; });
    return records;
}

void ClearMergeRecord(const QString &gitDir, const QString &path)
{
    QFile::remove(recordFile(gitDir, path));
}

void SettleMergeRecord(const QString &gitDir, const QString &path, const MergedMap &merged)
{
    std::optional<MergeRecord> record = ReadMergeRecord(gitDir, path);
    // No record is made here: a map without one stays without one, even with conflicts left.
    if (!record)
        return;
    if (merged.unsettled() == 0) {
        ClearMergeRecord(gitDir, path);
        return;
    }
    QList<MergeConflict> left;
    for (const MergeConflict &conflict : merged.conflicts)
        if (!conflict.isSettled())
            left.append(conflict);
    // The fingerprint must follow the bytes just written, or the record would describe the map's
    // earlier content. The head stays as it was read.
    record->sha256 = MapFingerprint(merged.content);
    record->conflicts = ConflictLines(path, left);
    WriteMergeRecord(gitDir, *record);
}

void SettleMergeRecordOf(const QString &fileName, const MergedMap &merged)
{
    if (const auto place = placeOf(fileName))
        SettleMergeRecord(place->first.gitDir, place->second, merged);
}

void ClearMergeRecordOf(const QString &fileName)
{
    if (const auto place = placeOf(fileName))
        ClearMergeRecord(place->first.gitDir, place->second);
}
