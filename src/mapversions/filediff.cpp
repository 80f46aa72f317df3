#include "filediff.h"

namespace {

// The map of fileName, or nothing for a map that does not exist; a file
// that exists and is no map adds why to failures.
std::optional<RawMap> readSide(const QString &fileName, QList<MapResult> &failures)
{
    std::optional<RawMap> side;
    if (const MapResult read = ReadSide(fileName, FileKinds::PlainOrPipe, true, side); !read.ok())
        failures.append(read);
    return side;
}

const RawMap *mapOf(const std::optional<RawMap> &side)
{
    return side ? &*side : nullptr;
}

} // namespace

FileDiff DiffFiles(const QString &before, const QString &after)
{
    FileDiff diff;
    diff.before = readSide(before, diff.failures);
    diff.after = readSide(after, diff.failures);
    if (diff.failures.isEmpty())
        diff.diff = CompareMaps(mapOf(diff.before), mapOf(diff.after));
    return diff;
}

QByteArray DiffText(const FileDiff &diff, DiffFormat format)
{
    const RawMap *before = mapOf(diff.before), *after = mapOf(diff.after);
    return format == DiffFormat::Json ? DiffJson(diff.diff, before, after)
                                      : DiffWords(diff.diff, before, after).toUtf8();
}
