/*
 * Runs the diff command. The entry declares the options and checks the operands; DiffCommand then
 * compares the maps, draws the picture if one is asked for, and prints the words or JSON. The exit
 * status is settled in stages: an unreadable side gives 2 before any output is delivered, a
 * picture or text that cannot be delivered gives 2 as well, and only then does the comparison
 * choose between 0 and 1. A label takes the place of the file names in failures, panel titles and
 * lines of words, but leaves JSON as it is.
 */
#include "diffcommand.h"

#include "complain.h"
#include "output.h"
#include "picturelegend.h"
#include "toolline.h"

#include <optional>

namespace {

// Kept apart from 1, which says that the maps differ, so that a script can tell a difference from
// a failure.
constexpr int Trouble = 2;

const QCommandLineOption &formatOption()
{
    // Built on first use and kept, so that the parser set-up and the later look-up of the value
    // share one object. Its default makes value() give words when --format is absent, which the
    // check before the run then accepts.
    static const QCommandLineOption option(
        QStringLiteral("format"), QStringLiteral("words (the default) or json: one object for programs."),
        QStringLiteral("words|json"), QStringLiteral("words"));
    return option;
}

const QCommandLineOption &labelOption()
{
    static const QCommandLineOption option(
        QStringLiteral("label"),
        QStringLiteral("Name both maps NAME in the lines, as git difftool's \"$MERGED\", instead of by their files."),
        QStringLiteral("NAME"));
    return option;
}

// Each line of words begun with "NAME: ", so that the lines of several maps,
// as git difftool runs diff once for each, tell which map they are of.
QByteArray labelled(const QByteArray &words, const QString &label)
{
    QByteArray text;
    // Text that ends in a line end splits into one empty piece too many, which would become a bare
    // label. With the label a.cms, "x\ny\n" gives x, y and an empty piece, and comes out as
    // "a.cms: x\na.cms: y\n".
    for (const QByteArray &line : words.split('\n'))
        if (!line.isEmpty())
            text += label.toUtf8() + ": " + line + '\n';
    return text;
}

// The map as the editor reads it, for the picture; null for no map.
std::optional<TileMap> pictured(const std::optional<RawMap> &side)
{
    return side ? std::optional(side->map()) : std::nullopt;
}

// The changed cells in the words diff prints, numbered as the picture
// numbers them.
QStringList pictureLegend(const FileDiff &diff)
{
    // Null stands for a side without a map. The pointers reach into diff, so they hold only as
    // long as it does.
    const RawMap *before = diff.before ? &*diff.before : nullptr, *after = diff.after ? &*diff.after : nullptr;
    const QList<qint16> &cells = diff.diff.cells;
    const QString heading = cells.size() == 1 ? QStringLiteral("1 cell changed")
                                              : QStringLiteral("%1 cells changed").arg(cells.size());
    // One line or none: a changed name goes in apart from the cells, so the heading does not count
    // it.
    const QStringList name = diff.diff.nameChanged ? QStringList{NameChangeWords(before, after)} : QStringList();
    // k is a position in cells, not a cell's number: with cells 5 and 9 changed, k = 1 asks for
    // the words of cell 9. DiffCommand hands the same list to the picture, so its order must stay
    // the same for both.
    return PictureLegend(heading, name, cells.size(),
                         [&](qsizetype k) { return CellChangeWords(cells[k], before, after); });
}

} // namespace

int DiffCommand(const QString &before, const QString &after, DiffFormat format, const QString &picture,
                const Pictures *pictures, const QString &label)
{
    const FileDiff diff = DiffFiles(before, after);
    for (MapResult failure : diff.failures) {
        // failure is a copy, so its file can be renamed for the message: under the label a.cms, a
        // failure of before is told as "a.cms (old)".
        if (!label.isEmpty())
            failure.file = QStringLiteral("%1 (%2)").arg(label, failure.file == before ? QStringLiteral("old")
                                                                                       : QStringLiteral("new"));
        Complain(ToolLine(failure));
    }
    // Tested after the loop, so that two unreadable maps are both reported in one run.
    if (!diff.failures.isEmpty())
        return Trouble;
    const QList<qint16> &cells = diff.diff.cells;
    // Empty means no error so far. The picture and the words both report through it, and a picture
    // that failed keeps the words from being printed.
    QString failed;
    // pictures may be null only while picture is empty, since it is used here without a test.
    if (!picture.isEmpty()) {
        const QStringList legend = pictureLegend(diff);
        // These own the maps that the panels point to, so they must outlive the call of
        // changesPng.
        const std::optional<TileMap> oldPicture = pictured(diff.before), newPicture = pictured(diff.after);
        const QList<PicturePanel> panels{
            {QStringLiteral("old: ") + (label.isEmpty() ? before : label), oldPicture ? &*oldPicture : nullptr},
            {QStringLiteral("new: ") + (label.isEmpty() ? after : label), newPicture ? &*newPicture : nullptr}};
        failed = Deliver(picture, pictures->changesPng(panels, cells, legend));
    }
    // A picture on standard output leaves no room for the words.
    if (failed.isEmpty() && picture != StandardOutput) {
        const QByteArray text = DiffText(diff, format);
        // JSON gets no label, because a name in front of its lines would make it unreadable to
        // programs.
        failed = Deliver(StandardOutput, label.isEmpty() || format == DiffFormat::Json ? text : labelled(text, label));
    }
    if (!failed.isEmpty()) {
        Complain(failed);
        return Trouble;
    }
    return diff.diff.empty() ? 0 : 1;
}

// The three functions, in order, declare the options, tell whether a picture was asked for, and
// check the arguments and run.
const Command DiffEntry{
    "diff",
    "  diff OLD NEW [--format json] [--png FILE] [--label NAME]\n"
    "                                     what changed, by cell and field; status 0 same, 1 different\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Compares two maps cell by cell: one line for each changed cell with its number, column, row and\n"
            "line in the file, and each changed field (tile, walkable, layer, event) as old → new; then the\n"
            "number of changed cells. /dev/null stands for a map that does not exist; - for standard input,\n"
            "on one side, and a pipe such as <(git show HEAD~2:map.cms) are read as files are. Exit status 0\n"
            "when the maps are the same, 1 when they differ, 2 when one cannot be read. --label NAME begins\n"
            "each line with NAME: git-setup makes git difftool -y -t tessellon -- '*.cms' run it that way."));
        parser.addOption(formatOption());
        parser.addOption(PictureOption());
        parser.addOption(labelOption());
        parser.addPositionalArgument(QStringLiteral("diff"), QStringLiteral("OLD NEW: the two map files."),
                                     QStringLiteral("diff OLD NEW"));
    },
    [](const QCommandLineParser &parser) { return parser.isSet(PictureOption()); },
    [](const QCommandLineParser &parser, const Pictures *pictures) {
        const QStringList files = parser.positionalArguments();
        if (files.size() != 2)
            return WrongUsage(QStringLiteral("diff takes two map files, OLD and NEW."));
        // Standard input can be read to its end only once, so it cannot serve as both maps.
        if (files[0] == StandardInput && files[1] == StandardInput)
            return WrongUsage(QStringLiteral("diff reads standard input (-) for one side only, OLD or NEW."));
        const QString format = parser.value(formatOption());
        // The parser accepts any value for an option. Without this test, --format xml would fall
        // through to words below.
        if (format != QStringLiteral("words") && format != QStringLiteral("json"))
            return WrongUsage(QStringLiteral("--format takes words or json."));
        return DiffCommand(files[0], files[1], format == QStringLiteral("json") ? DiffFormat::Json : DiffFormat::Words,
                           parser.value(PictureOption()), pictures, parser.value(labelOption()));
    },
};
