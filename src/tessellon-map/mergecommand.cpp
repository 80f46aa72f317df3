/*
 * Runs the three-way merge for two callers, git's merge driver and the merge command typed by
 * hand. Both fill a MergeTarget and go through merge(), which reads the three inputs, merges them,
 * checks the result, writes it and draws a picture if one is asked for. What differs is what
 * follows: the driver records conflicts in git's directory and tells the user how to settle them,
 * while the command applies the user's choices and brings such a record up to date. Each turns the
 * outcome into its own exit status. The two Command entries at the end check the arguments and
 * pass them on.
 */
#include "mergecommand.h"

#include "complain.h"
#include "output.h"
#include "picturelegend.h"
#include "takeoption.h"
#include "toolline.h"

#include "map/mapread.h"
#include "map/mapsize.h"
#include "map/wholefile.h"
#include "mapversions/gitrun.h"
#include "mapversions/mergefiles.h"
#include "mapversions/mergerecord.h"

#include <csignal>
#include <optional>

namespace {

constexpr int Conflict = 1;

// One line on standard error per conflict.
void listConflicts(const QString &path, const QList<MergeConflict> &conflicts)
{
    for (const QString &line : ConflictLines(path, conflicts))
        Complain(line);
}

// Base, ours, theirs and the result side by side, the conflicting cells
// outlined and numbered, each conflict in words below.
QString savePicture(const QString &picture, const MergeInputs &inputs, const MergedMap &merged,
                    const Pictures &pictures)
{
    // cells and cellConflicts grow together, so the k-th outlined cell and the k-th conflict are
    // the same one. The pointers lead into merged.conflicts, which must stay unchanged until the
    // legend is built.
    QList<qint16> cells;
    QList<const MergeConflict *> cellConflicts;
    QStringList nameConflict;
    for (const MergeConflict &conflict : merged.conflicts) {
        // A negative cell marks a conflict over the map's name. There is no cell to outline for
        // it, so it goes to the legend's unnumbered lines.
        if (conflict.cell < 0) {
            nameConflict.append(ConflictWords(conflict));
            continue;
        }
        cells.append(conflict.cell);
        cellConflicts.append(&conflict);
    }
    const QStringList legend = PictureLegend(
        merged.conflicts.isEmpty() ? QStringLiteral("no conflicts") : ConflictCount(merged.conflicts.size()),
        nameConflict, cells.size(), [&](qsizetype k) { return ConflictWords(*cellConflicts[k]); });
    // Without a common version the base panel gets a null map and is drawn as an empty square. The
    // panels hold plain pointers, so these maps are locals that outlive the changesPng call.
    const std::optional<TileMap> base = inputs.base ? std::optional(inputs.base->map()) : std::nullopt;
    const TileMap ours = inputs.ours.map(), theirs = inputs.theirs.map();
    // The result reads back, as checked before it was written.
    TileMap result;
    ReadMapBytes(merged.content, result);
    return Deliver(picture, pictures.changesPng({{QStringLiteral("base"), base ? &*base : nullptr},
                                                 {QStringLiteral("ours"), &ours},
                                                 {QStringLiteral("theirs"), &theirs},
                                                 {QStringLiteral("merged"), &result}},
                                                cells, legend));
}

// Writes the merged map to output; returns "NAME: reason" on failure,
// naming the output as name.
QString writeResult(const QString &output, const QString &name, const QByteArray &content)
{
    // A file goes straight to SaveWhole rather than through Deliver, because Deliver would name
    // the file it writes. Under git that is a temporary file, and the message should name the map
    // instead.
    if (output == StandardOutput)
        return Deliver(output, content);
    const QString reason = SaveWhole(output, content);
    return reason.isEmpty() ? QString() : name + QStringLiteral(": ") + reason;
}

// Where the merge writes and how it names things: path names the map in
// every message, output its file; left says what stays when nothing is
// written. git's inputs are temporary files, named by path and side alone.
struct MergeTarget
{
    QString output;
    QString path;
    QString left;
    // When set, a failing input is reported under path; otherwise under its own file name.
    bool gitInputs = false;
};

// Merges into the target, and draws the picture when one is asked for;
// returns the merged map, or nothing after telling why (nothing is written
// then). A side that is no map is named by its side as well as its file.
std::optional<MergedMap> merge(const QString &base, const QString &ours, const QString &theirs,
                               const MergeTarget &target, const MergeChoices &choices, const QString &picture = {},
                               const Pictures *pictures = nullptr)
{
    MergeInputs inputs;
    const QList<MergeInputFailure> failures = ReadMergeInputs(base, ours, theirs, inputs);
    // Each failing input is reported before giving up, so one run tells of all the failures found.
    for (const MergeInputFailure &failure : failures)
        Complain(SideFailureLine(failure, target.gitInputs ? target.path : failure.read.file));
    if (!failures.isEmpty()) {
        Complain(QStringLiteral("%1: not merged; %2").arg(target.path, target.left));
        return std::nullopt;
    }
    MergedMap merged = MergeInputMaps(inputs, choices);
    // The result is checked before the write, so an unfit one never reaches the output.
    QString error = UnfitMergeResult(merged);
    if (!error.isEmpty())
        error = target.path + QStringLiteral(": ") + error;
    else
        error = writeResult(target.output, target.path, merged.content);
    // pictures is dereferenced here without a check: a caller that passes a picture name must pass
    // pictures as well.
    if (error.isEmpty() && !picture.isEmpty())
        error = savePicture(picture, inputs, merged, *pictures);
    if (!error.isEmpty()) {
        Complain(error);
        Complain(QStringLiteral("%1: not merged; %2").arg(target.path, target.left));
        return std::nullopt;
    }
    return merged;
}

// Keeps what the driver wrote for the guard and for conflicts (mergeguard.h).
void recordConflicts(const std::optional<GitPlace> &place, const QString &path, const MergedMap &merged)
{
    // Without a git directory there is nowhere to keep a record. The fingerprint below is taken
    // from the merged bytes, which ties the record to exactly this result.
    if (!place)
        return;
    const MergeRecord record{path, place->head, MapFingerprint(merged.content), ConflictLines(path, merged.conflicts)};
    // A record that cannot be written is only complained about. The merged map is already in
    // place, and the driver's exit status stays the same.
    if (const QString error = WriteMergeRecord(place->gitDir, record); !error.isEmpty())
        Complain(QStringLiteral("%1: a commit cannot tell that its conflicts are unsettled: %2").arg(path, error));
}

} // namespace

int MergeDriverCommand(const QString &base, const QString &ours, const QString &theirs, const QString &path)
{
    // git may close its end of standard error; the status must still reach it.
    std::signal(SIGPIPE, SIG_IGN);
    // git names its temporary files after nothing: %P names the map.
    const QString name = path.isEmpty() ? ours : path;
    // ours is both an input and the output: merge() has read it before it writes over it. The
    // choices are empty, so the driver settles no conflict by itself.
    const std::optional<MergedMap> merged =
        merge(base, ours, theirs, {ours, name, QStringLiteral("the file keeps ours as it was."), true}, MergeChoices());
    if (!merged)
        return Conflict;
    // A clean merge ends here, before git's directory is looked up, and leaves no record.
    if (merged->conflicts.isEmpty())
        return 0;
    listConflicts(name, merged->conflicts);
    const std::optional<GitPlace> place = FindGitPlace();
    // Without a path, name is only the file git handed over, which would not identify the map in a
    // record.
    if (!path.isEmpty())
        recordConflicts(place, path, *merged);
    // The messages show the map as name, but the commands to be typed use word.
    const QString word = ShellWord(name);
    // A rebase replays the user's commits on top of the upstream, so ours and theirs are the
    // reverse of what many expect. This is told before the general advice.
    if (place && Rebasing(place->gitDir))
        Complain(QStringLiteral("%1: in a rebase, ours is the upstream being rebased onto and theirs your own commit "
                                "being replayed; settle the conflicts (tessellon-map conflicts lists them) before git "
                                "rebase --continue.")
                     .arg(name));
    Complain(QStringLiteral("%1: %2 left unmerged; the file keeps ours for them and opens as a map, and a commit "
                            "refuses it until they are settled.")
                 .arg(name, ConflictCount(merged->conflicts.size())));
    Complain(QStringLiteral("%1: tessellon-map conflicts %2 lists them again; git mergetool -t tessellon -- %2 settles "
                            "them in the merge window.")
                 .arg(name, word));
    return Conflict;
}

int MergeCommand(const QString &base, const QString &ours, const QString &theirs, const QString &output,
                 const MergeChoices &choices, const QString &picture, const Pictures *pictures)
{
    // The output serves as its own name in messages, and gitInputs stays false, so each failing
    // input is named by its file.
    const std::optional<MergedMap> merged = merge(
        base, ours, theirs, {output, output, output + QStringLiteral(" is left as it was.")}, choices, picture, pictures);
    // Trouble gets a status of its own here, so that 1 can only mean conflicts left. The driver
    // answers 1 for both.
    if (!merged)
        return 2;
    // The map that the driver left, settled here.
    if (output != StandardOutput && ChoosesAny(choices))
        SettleMergeRecordOf(output, *merged);
    if (merged->conflicts.isEmpty())
        return 0;
    listConflicts(output, merged->conflicts);
    TellChoices(output, *merged, choices);
    // conflicts still holds the settled ones, so they are listed too, and only unsettled() decides
    // the status. With three conflicts, settling two gives 1 and settling all three gives 0.
    return merged->unsettled() == 0 ? 0 : Conflict;
}

// The nullptr stands where MergeEntry tells whether a run needs pictures; the driver never draws.
const Command MergeDriverEntry{
    "merge-driver",
    "  merge-driver BASE OURS THEIRS [MARKER-SIZE [PATH]]\n"
    "                                     git's merge driver: merges by cell and field into OURS\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Merges three maps by cell and by field (tile, walkable flag, layer, event) and the name, as\n"
            "git's merge driver (%O %A %B %L %P), and writes the result over OURS. A field changed on one\n"
            "side takes that side; different changes to one field are a conflict: the file keeps ours for\n"
            "it, each conflicting cell is listed on standard error, and the status is 1. An empty BASE means\n"
            "that the sides have no common version. A file that is no map leaves OURS as it was (status 1).\n"
            "tessellon-map git-setup sets git up to use it."));
        parser.addPositionalArgument(QStringLiteral("merge-driver"),
                                     QStringLiteral("BASE OURS THEIRS [MARKER-SIZE [PATH]]: as git passes them."),
                                     QStringLiteral("merge-driver BASE OURS THEIRS [MARKER-SIZE [PATH]]"));
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        const QStringList files = parser.positionalArguments();
        if (files.size() < 3 || files.size() > 5)
            return WrongUsage(QStringLiteral("merge-driver takes BASE OURS THEIRS [MARKER-SIZE [PATH]]."));
        // The marker size, files[3], is accepted but not used. value(4) is an empty string when
        // PATH is not given, and the messages then name OURS.
        return MergeDriverCommand(files[0], files[1], files[2], files.value(4));
    },
};

const Command MergeEntry{
    "merge",
    "  merge BASE OURS THEIRS -o OUT [--take ours|theirs|CELL[.FIELD]=SIDE]... [--png FILE]\n"
    "                                     the same merge by hand; status 0 clean, 1 conflicts\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Merges three maps by cell and by field as the merge driver does, and writes the result to OUT\n"
            "(- for standard output), also when fields conflict: ours is kept for them, and each conflicting\n"
            "cell is listed on standard error. --take ours|theirs settles every conflict with one side;\n"
            "--take CELL=SIDE or CELL.FIELD=SIDE (CELL as COLUMN,ROW or the cell's number, FIELD one of tile,\n"
            "walkable, layer, event, SIDE one of ours, theirs, base) and name=SIDE settle one conflict, and may\n"
            "be repeated. /dev/null as BASE stands for no common version. Exit status 0 when clean or settled,\n"
            "1 for conflicts left, 2 when a map cannot be read or OUT cannot be written."));
        parser.addOption(OutputOption());
        parser.addOption(TakeOption());
        parser.addOption(PictureOption());
        parser.addPositionalArgument(QStringLiteral("merge"), QStringLiteral("BASE OURS THEIRS: the three maps."),
                                     QStringLiteral("merge BASE OURS THEIRS"));
    },
    [](const QCommandLineParser &parser) { return parser.isSet(PictureOption()); },
    [](const QCommandLineParser &parser, const Pictures *pictures) {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 3)
            return WrongUsage(QStringLiteral("merge takes three map files, BASE OURS THEIRS."));
        if (parser.value(OutputOption()).isEmpty())
            return WrongUsage(QStringLiteral("merge needs -o OUT."));
        // The choices are parsed before a map is opened, so a mistyped --take is a usage error
        // that leaves OUT untouched.
        MergeChoices choices;
        if (const QString wrong = ParseTakes(parser.values(TakeOption()), choices); !wrong.isEmpty())
            return WrongUsage(wrong);
        return MergeCommand(files[0], files[1], files[2], parser.value(OutputOption()), choices,
                            parser.value(PictureOption()), pictures);
    },
};
