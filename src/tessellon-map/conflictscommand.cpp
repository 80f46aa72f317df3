/*
 * Lists merge conflicts in two passes over what git and the merge driver left behind.
 * ConflictsCommand first gathers the driver's records by path, then has listUnmerged merge each
 * unmerged map again, pair its conflicts with the work tree's present content and judge by the
 * record whether the file was touched. Records not used up by that pass go through a second one,
 * for maps already staged. The listing goes to standard output; both passes feed one flag, which
 * becomes the exit status.
 */
#include "conflictscommand.h"

#include "complain.h"
#include "toolline.h"

#include "map/maptext.h"
#include "mapversions/cellfields.h"
#include "mapversions/cellnames.h"
#include "mapversions/mergeguard.h"
#include "mapversions/printableline.h"
#include "mapversions/unmergedmaps.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <cstdio>

namespace {

// Kept apart from 1, which tells a script that a map is unsettled.
constexpr int Trouble = 2;

void print(const QString &line)
{
    std::fputs(qUtf8Printable(PrintableLine(line) + u'\n'), stdout);
}

// "grass, walkable 1, layer 1, event "MSG=Hi"": a cell as the file holds it.
QString cellWords(const MapFileCell &cell)
{
    QStringList words;
    // The tile's words stand alone while the other fields carry their names; a cell without an
    // event gets no event part.
    for (const CellField field : CellFields)
        if (field != CellField::Event || cell.hasEvent)
            words.append(field == CellField::Tile ? FieldWords(field, cell)
                                                  : QLatin1String(FieldName(field)) + u' ' + FieldWords(field, cell));
    return words.join(QStringLiteral(", "));
}

// What the work tree's file holds for each conflicting field, "tile grass,
// layer 2", or the whole cell for a cell that could not be merged; nothing
// when the file is no map.
QString nowWords(const MergeConflict &conflict, const std::optional<RawMap> &file)
{
    if (!file)
        return {};
    // A negative cell marks a conflict over the map's name, so it must be handled before the
    // number is used as an index below.
    if (conflict.cell < 0)
        return QStringLiteral("; the file now holds ") + QuotedText(MapFileText(file->name()));
    const MapFileCell &cell = file->fields.cells[conflict.cell];
    QStringList now;
    for (const FieldConflict &field : conflict.fields)
        now.append(field.field ? QLatin1String(FieldName(*field.field)) + u' ' + FieldWords(*field.field, cell)
                               : cellWords(cell));
    // Entries that come out in the same words, such as two without a field, which both give the
    // whole cell, are named once.
    now.removeDuplicates();
    return QStringLiteral("; the file now holds ") + now.join(QStringLiteral(", "));
}

// The work tree's map at path, or nothing and why.
std::optional<RawMap> fileMap(const QString &top, const QString &path, QString &failure)
{
    QByteArray content;
    MapResult read = ReadBoundedFile(QDir(top).filePath(path), content);
    std::optional<RawMap> map;
    // emplace() fills the optional before the bytes are parsed, so a map that fails to parse
    // leaves it set. The test below must therefore ask read, not map.
    if (read.ok())
        read = RawMapFromBytes(content, map.emplace());
    if (read.ok())
        return map;
    // The message names the map by the path git knows, not by the path joined to the top folder.
    read.file = path;
    failure = ToolLine(read);
    return std::nullopt;
}

// Lists one unmerged map; returns whether it is unsettled.
bool listUnmerged(const UnmergedMap &map, const GitPlace &place, const std::optional<StandingRecord> &record)
{
    const QString name = ShellWord(map.path);
    for (const MergeInputFailure &failure : map.failures)
        print(SideFailureLine(failure, map.path));
    // A side that could not be read leaves nothing to merge, so the map counts as unsettled
    // whatever the file holds.
    if (!map.failures.isEmpty()) {
        print(QStringLiteral("%1: not merged as a map, unsettled.").arg(map.path));
        return true;
    }
    // No choices are given, so none settles a conflict before it is listed.
    const MergedMap merged = MergeInputMaps(map.inputs, MergeChoices());
    QString failure;
    const std::optional<RawMap> file = fileMap(place.top, map.path, failure);
    const QStringList lines = ConflictLines(map.path, merged.conflicts);
    // Relies on ConflictLines giving one line for each conflict, in the same order.
    for (qsizetype i = 0; i < lines.size(); ++i)
        print(lines[i] + nowWords(merged.conflicts[i], file));
    if (!file) {
        print(failure);
        print(QStringLiteral("%1: the file is no readable map, unsettled.").arg(map.path));
        return true;
    }
    // An unchanged fingerprint means that nobody has edited the file since the driver wrote it. A
    // changed but readable map counts as settled, even though its conflicts were just listed; the
    // file's present values are there to compare.
    if (record && MapFingerprint(file->content) == record->record.sha256) {
        print(QStringLiteral("%1: %2, unsettled: the file is as the merge driver left it.")
                  .arg(map.path, ConflictCount(merged.conflicts.size())));
        return true;
    }
    print(QStringLiteral("%1: settled in the file; git add %2 marks it merged.").arg(map.path, name));
    return false;
}

// The paths named, from the top of the work tree.
QStringList fromTop(const QStringList &paths, const GitPlace &place)
{
    QStringList named;
    // Relative paths start at the current folder, records at the top: with the top at /repo,
    // "a.cms" named in /repo/maps becomes "maps/a.cms".
    for (const QString &path : paths)
        named.append(QDir(place.top).relativeFilePath(QFileInfo(path).absoluteFilePath()));
    return named;
}

} // namespace

int ConflictsCommand(const QStringList &paths)
{
    const std::optional<GitPlace> place = FindGitPlace();
    if (!place) {
        Complain(QStringLiteral("tessellon-map conflicts: run it in a git work tree."));
        return Trouble;
    }
    QHash<QString, StandingRecord> records;
    for (const StandingRecord &record : StandingMergeRecords(*place))
        records.insert(record.record.path, record);
    bool unsettled = false;
    for (const UnmergedMap &map : ReadUnmergedMaps(paths)) {
        // The call stands left of ||, so it runs for each map; the other way round, the first
        // unsettled map would stop the rest from being listed.
        unsettled = listUnmerged(map, *place,
                                 records.contains(map.path) ? std::optional(records.value(map.path)) : std::nullopt)
                    || unsettled;
        // Taken out so that the second pass does not report the same map again.
        records.remove(map.path);
    }
    // Maps that git add staged as the driver left them: the index has no
    // stages to merge again, the record names the conflicts.
    const QStringList named = fromTop(paths, *place);
    for (const MergeRecord &record : UnsettledStagedMaps(records.values())) {
        // With no paths named, nothing is filtered. The records cover the whole work tree, so the
        // paths have to be applied here as well.
        if (!named.isEmpty() && !named.contains(record.path))
            continue;
        for (const QString &line : record.conflicts)
            print(line);
        print(QStringLiteral("%1: %2, unsettled: git add staged the map as the merge driver left it; git checkout -m "
                             "-- %3 puts the conflict back.")
                  .arg(record.path, ConflictCount(record.conflicts.size()), ShellWord(record.path)));
        unsettled = true;
    }
    return unsettled ? 1 : 0;
}

// Unlike check, this command accepts an empty list of paths, so run has no usage error of its own.
const Command ConflictsEntry{
    "conflicts",
    "  conflicts [PATH...]                the conflicts of the unmerged maps; status 1 while any is unsettled\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Lists the conflicts of every unmerged map of the repository (or of the paths named), found by\n"
            "merging its three versions in git's index again: one line each with the cell, its column, row\n"
            "and line, the base's, ours and theirs values and what the file holds for it now, then a line for\n"
            "the map: unsettled while the file is as the merge driver left it. Maps that git add staged as\n"
            "the driver left them are listed from what the driver recorded. Works during a merge, a rebase, a\n"
            "cherry-pick and a stash pop. Exit status 0 when no map is unsettled, 1 when one is."));
        parser.addPositionalArgument(QStringLiteral("conflicts"), QStringLiteral("[PATH...]: the maps to list."),
                                     QStringLiteral("conflicts [PATH...]"));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) { return ConflictsCommand(parser.positionalArguments()); },
};
