/*
 * Reads the files of a merge into one OpenedMerge. A version that fails to read is left out and
 * its reason goes into unreadable, which decides canMerge. The file to settle is read apart, first
 * as bytes and then as a map; failing at either adds no reason and does not prevent the merge.
 */
#include "openedmerge.h"

#include "map/mapread.h"

#include <QFileInfo>

namespace {

// "ours (island_LOCAL_7826.cms): why, at line 3."
QString unreadable(const QString &side, const MapResult &read)
{
    QString why = read.failure == MapFailure::Unreadable ? read.fileReason : read.reason;
    if (read.line > 0 && read.failure != MapFailure::BadFile)
        why += QStringLiteral(" (line %1)").arg(read.line);
    return QStringLiteral("%1 (%2): %3").arg(side, QFileInfo(read.file).fileName(), why);
}

} // namespace

OpenedMerge OpenMerge(const MergeFiles &files)
{
    OpenedMerge opened;
    const std::pair<const char *, std::pair<const QString *, std::optional<RawMap> *>> sides[] = {
        {"base", {&files.base, &opened.base}},
        {"ours", {&files.ours, &opened.ours}},
        {"theirs", {&files.theirs, &opened.theirs}}};
    for (const auto &[side, file] : sides) {
        // The third argument is true for the base alone, told by the address it is read into.
        const MapResult read = ReadSide(*file.first, FileKinds::Plain, file.second == &opened.base, *file.second);
        if (!read.ok()) {
            opened.unreadable.append(unreadable(QLatin1String(side), read));
            // A failed read leaves no version behind, whatever was stored before it failed.
            file.second->reset();
        }
    }
    opened.mergedBytes = MergedBytes(files.merged);
    TileMap merged;
    if (opened.mergedBytes && ReadMapBytes(*opened.mergedBytes, merged).ok())
        opened.merged = merged;
    return opened;
}

std::optional<QByteArray> MergedBytes(const QString &fileName)
{
    QByteArray content;
    if (!ReadBoundedFile(fileName, content).ok())
        return std::nullopt;
    return content;
}
