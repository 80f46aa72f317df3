#include "commandline.h"

#include "batch.h"
#include "commands.h"
#include "complain.h"
#include "diffcommand.h"
#include "gitsetupcommand.h"
#include "mergecommand.h"
#include "output.h"
#include "textconvcommand.h"

#include "mapversions/rawmap.h"

#include "tiled/tiledfile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int UsageError = 2;
constexpr int LargestScale = 10;
constexpr int LargestSize = 4096;

// The words around the table of commands in tessellon-map --help.
const char *const Summary = "Checks, renders and converts Tessellon maps (.cms files).\n";
const char *const Footer =
    "render, export and import also take several inputs with -d FOLDER instead of -o, and write\n"
    "one output for each, named after it; -o - writes one output to standard output.\n"
    "\n"
    "tessellon-map COMMAND --help describes a command.";

int usageError(const QString &message)
{
    Complain(QStringLiteral("tessellon-map: ") + message);
    Complain(QStringLiteral("Try 'tessellon-map --help'."));
    return UsageError;
}

int printed(const QString &text)
{
    std::fputs(qUtf8Printable(text), stdout);
    return 0;
}

const QCommandLineOption OutputOption({QStringLiteral("o"), QStringLiteral("output")},
                                      QStringLiteral("Write the result to FILE; - is standard output."),
                                      QStringLiteral("FILE"));
const QCommandLineOption FolderOption(
    {QStringLiteral("d"), QStringLiteral("folder")},
    QStringLiteral("Write one file per input into FOLDER, an existing folder, named after the input."),
    QStringLiteral("FOLDER"));
const QCommandLineOption FormatOption(QStringLiteral("format"),
                                      QStringLiteral("For -d and -o -: write TMX (tmx, the default) or JSON (tmj)."),
                                      QStringLiteral("tmx|tmj"));
const QCommandLineOption ScaleOption(QStringLiteral("scale"),
                                     QStringLiteral("Enlarge every pixel to an N x N block (1 to 10)."),
                                     QStringLiteral("N"), QStringLiteral("1"));
const QCommandLineOption StrictOption(QStringLiteral("strict"),
                                      QStringLiteral("Refuse a map that lacks a layer, rectangle or property, instead of "
                                                     "filling in the empty cell's value with a note."));
const QCommandLineOption DiffFormatOption(QStringLiteral("format"),
                                          QStringLiteral("words (the default) or json: one object for programs."),
                                          QStringLiteral("words|json"), QStringLiteral("words"));
const QCommandLineOption PictureOption(
    QStringLiteral("png"),
    QStringLiteral("Also draw the maps side by side with the cells in question outlined, into FILE (- is standard "
                   "output)."),
    QStringLiteral("FILE"));
const QCommandLineOption TakeOption(QStringLiteral("take"),
                                    QStringLiteral("Settle every conflicting field and the name with ours or theirs."),
                                    QStringLiteral("ours|theirs"));
const QCommandLineOption GlobalOption(QStringLiteral("global"),
                                      QStringLiteral("Set up your own git, for every repository, instead of this "
                                                     "repository."));
const QCommandLineOption RemoveOption(QStringLiteral("remove"),
                                      QStringLiteral("Take out the lines that git-setup writes, and nothing else."));
const QCommandLineOption SizeOption(QStringLiteral("size"),
                                    QStringLiteral("Fit the picture into an N x N square (1 to 4096), for thumbnails."),
                                    QStringLiteral("N"));

std::optional<int> wholeNumber(const QString &text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

bool hasSuffix(const QString &fileName, const char *suffix)
{
    return QFileInfo(fileName).suffix().compare(QLatin1String(suffix), Qt::CaseInsensitive) == 0;
}

// What a command does with one input and its output, and the suffix of the
// outputs it names in a folder; or, in usage, why its options make no sense.
struct FileJob
{
    std::function<int(const QString &input, const QString &output)> run;
    QString suffix;
    QString usage;
};

// The job of render; output is empty for -d.
FileJob renderJob(const QCommandLineParser &parser, const QString &output)
{
    if (parser.isSet(ScaleOption) && parser.isSet(SizeOption))
        return {{}, {}, QStringLiteral("--scale and --size do not go together.")};
    const auto scale = wholeNumber(parser.value(ScaleOption), 1, LargestScale);
    const auto size = parser.isSet(SizeOption) ? wholeNumber(parser.value(SizeOption), 1, LargestSize) : 0;
    if (!scale || !size)
        return {{}, {}, QStringLiteral("--scale takes 1 to %1, --size 1 to %2.").arg(LargestScale).arg(LargestSize)};
    if (!output.isEmpty() && output != StandardOutput && !hasSuffix(output, "png"))
        return {{}, {}, QStringLiteral("render writes .png files.")};
    return {[factor = *scale, size = *size](const QString &input, const QString &out) {
                return RenderMap(input, out, factor, size);
            },
            QStringLiteral("png"), {}};
}

// The format is the output name's, or --format's for -d and -o -, TMX
// unless it says otherwise.
FileJob exportJob(const QCommandLineParser &parser, const QString &output)
{
    const bool named = !output.isEmpty() && output != StandardOutput;
    const auto chosen = parser.isSet(FormatOption) ? TiledFormatNamed(parser.value(FormatOption)) : TiledFormats().first().format;
    if (!chosen)
        return {{}, {}, QStringLiteral("--format takes %1.").arg(TiledFormatNames())};
    const auto format = named ? TiledFormatOf(output) : chosen;
    if (!format)
        return {{}, {}, QStringLiteral("export writes %1 files.").arg(TiledSuffixes())};
    if (named && parser.isSet(FormatOption) && format != chosen)
        return {{}, {}, QStringLiteral("--format %1 does not match the name %2.").arg(parser.value(FormatOption), output)};
    return {[format = *format](const QString &input, const QString &out) { return ExportMap(input, out, format); },
            TiledFormatRowOf(*format).suffixes.first(), {}};
}

FileJob importJob(const QCommandLineParser &parser, const QString &output)
{
    if (!output.isEmpty() && output != StandardOutput && !hasSuffix(output, "cms"))
        return {{}, {}, QStringLiteral("import writes .cms files.")};
    return {[strict = parser.isSet(StrictOption)](const QString &input, const QString &out) {
                return ImportMap(input, out, strict);
            },
            QStringLiteral("cms"), {}};
}

// Runs the job on each input with its output in folder.
int runInFolder(const FileJob &job, const QStringList &inputs, const QString &folder)
{
    if (const QString reason = UnfitFolderReason(folder); !reason.isEmpty()) {
        Complain(reason);
        return 1;
    }
    const QStringList outputs = OutputsInFolder(inputs, folder, job.suffix);
    if (const QString reason = SharedOutputReason(inputs, outputs); !reason.isEmpty())
        return usageError(reason);
    return RunOnEach(inputs, outputs, job.run);
}

using JobOf = FileJob (*)(const QCommandLineParser &parser, const QString &output);

int runFileCommand(const QString &command, const QCommandLineParser &parser, JobOf jobOf)
{
    const QStringList inputs = parser.positionalArguments();
    const bool toFolder = parser.isSet(FolderOption);
    if (inputs.isEmpty() || (inputs.size() > 1 && !toFolder))
        return usageError(QStringLiteral("%1 takes one file, or several with -d FOLDER.").arg(command));
    if (toFolder == parser.isSet(OutputOption))
        return usageError(QStringLiteral("%1 needs -o FILE or -d FOLDER, one of them.").arg(command));
    const QString output = parser.value(OutputOption);
    if (!toFolder && output.isEmpty())
        return usageError(QStringLiteral("-o needs a file name, or - for standard output."));

    const FileJob job = jobOf(parser, output);
    if (!job.usage.isEmpty())
        return usageError(job.usage);
    if (!toFolder)
        return job.run(inputs.first(), output);
    return runInFolder(job, inputs, parser.value(FolderOption));
}

// The commands that write one output per input take -o or -d.
void addOutputOptions(QCommandLineParser &parser)
{
    parser.addOption(OutputOption);
    parser.addOption(FolderOption);
}

// One command of the tool: its line in the overview, its parser's options
// and description, and its job. The table drives parsing, help and dispatch.
struct Command
{
    const char *name;
    const char *overview;
    void (*describe)(QCommandLineParser &parser);
    int (*run)(const QCommandLineParser &parser);
};

const Command Commands[] = {
    {"check",
     "  check FILE...                      report every map that the editor cannot open\n",
     [](QCommandLineParser &parser) {
         parser.setApplicationDescription(QStringLiteral(
             "Reads each map as the editor does. Prints nothing for a good map and one line FILE:LINE: reason\n"
             "on standard error for a bad one. Exit status 0 when all are good, 1 when any is bad."));
         parser.addPositionalArgument(QStringLiteral("check"), QStringLiteral("FILE...: the map files to check."),
                                      QStringLiteral("check FILE..."));
     },
     [](const QCommandLineParser &parser) {
         if (parser.positionalArguments().isEmpty())
             return usageError(QStringLiteral("check takes one or more map files."));
         return CheckMaps(parser.positionalArguments());
     }},
    {"render",
     "  render FILE -o OUT.png [--scale N | --size N]\n"
     "                                     the map as the editor shows it after Open Map\n",
     [](QCommandLineParser &parser) {
         addOutputOptions(parser);
         parser.setApplicationDescription(QStringLiteral(
             "Writes a PNG picture of the map with the pixels of the editor's canvas after Open Map (414 x 368):\n"
             "to OUT.png, to standard output for -o -, or with -d to FOLDER/NAME.png for each map file NAME.cms."));
         parser.addOption(ScaleOption);
         parser.addOption(SizeOption);
         parser.addPositionalArgument(QStringLiteral("render"), QStringLiteral("FILE...: the map files to draw."),
                                      QStringLiteral("render FILE..."));
     },
     [](const QCommandLineParser &parser) { return runFileCommand(QStringLiteral("render"), parser, renderJob); }},
    {"export",
     "  export FILE -o OUT.tmx|OUT.tmj     the map as a Tiled map, tileset picture beside it\n",
     [](QCommandLineParser &parser) {
         addOutputOptions(parser);
         parser.setApplicationDescription(QStringLiteral(
             "Writes the map as a Tiled map: TMX for OUT.tmx, JSON for OUT.tmj or OUT.json. The tileset\n"
             "picture tessellon-tiles.png is written beside it. With -d, each map file NAME.cms becomes\n"
             "FOLDER/NAME.tmx (or .tmj), and the folder gets one tileset picture for all of them. -o - writes\n"
             "the map alone to standard output, without the tileset picture that it refers to."));
         parser.addOption(FormatOption);
         parser.addPositionalArgument(QStringLiteral("export"), QStringLiteral("FILE...: the map files to export."),
                                      QStringLiteral("export FILE..."));
     },
     [](const QCommandLineParser &parser) { return runFileCommand(QStringLiteral("export"), parser, exportJob); }},
    {"import",
     "  import IN.tmx|IN.tmj -o OUT.cms [--strict]\n"
     "                                     a Tiled map made by export back into a map file\n",
     [](QCommandLineParser &parser) {
         addOutputOptions(parser);
         parser.setApplicationDescription(QStringLiteral(
             "Reads a Tiled map (TMX, or JSON for .tmj and .json) made by export, also after editing in Tiled,\n"
             "and writes it as a map file: OUT.cms, standard output for -o -, or with -d FOLDER/NAME.cms for\n"
             "each Tiled map NAME.tmx. Anything a Tessellon map cannot hold is refused and nothing is written.\n"
             "A missing Cells layer, cell rectangle or property is filled in from the empty cell and named in a\n"
             "note on standard error; --strict refuses it instead."));
         parser.addOption(StrictOption);
         parser.addPositionalArgument(QStringLiteral("import"), QStringLiteral("IN...: the Tiled maps to import."),
                                      QStringLiteral("import IN..."));
     },
     [](const QCommandLineParser &parser) { return runFileCommand(QStringLiteral("import"), parser, importJob); }},
    {"diff",
     "  diff OLD NEW [--format json] [--png FILE]\n"
     "                                     what changed, by cell and field; status 0 same, 1 different\n",
     [](QCommandLineParser &parser) {
         parser.setApplicationDescription(QStringLiteral(
             "Compares two maps cell by cell: one line for each changed cell with its number, column, row and\n"
             "line in the file, and each changed field (tile, walkable, layer, event) as old → new; then the\n"
             "number of changed cells. /dev/null stands for a map that does not exist; - for standard input,\n"
             "on one side, and a pipe such as <(git show HEAD~2:map.cms) are read as files are. Exit status 0\n"
             "when the maps are the same, 1 when they differ, 2 when one cannot be read. For git difftool:\n"
             "git difftool -x 'tessellon-map diff' -- '*.cms'"));
         parser.addOption(DiffFormatOption);
         parser.addOption(PictureOption);
         parser.addPositionalArgument(QStringLiteral("diff"), QStringLiteral("OLD NEW: the two map files."),
                                      QStringLiteral("diff OLD NEW"));
     },
     [](const QCommandLineParser &parser) {
         const QStringList files = parser.positionalArguments();
         if (files.size() != 2)
             return usageError(QStringLiteral("diff takes two map files, OLD and NEW."));
         if (files[0] == StandardInput && files[1] == StandardInput)
             return usageError(QStringLiteral("diff reads standard input (-) for one side only, OLD or NEW."));
         const QString format = parser.value(DiffFormatOption);
         if (format != QStringLiteral("words") && format != QStringLiteral("json"))
             return usageError(QStringLiteral("--format takes words or json."));
         return DiffCommand(files[0], files[1], format == QStringLiteral("json") ? DiffFormat::Json : DiffFormat::Words,
                            parser.value(PictureOption));
     }},
    {"textconv",
     "  textconv FILE                      the map as text naming each cell, for git diff and log -p\n",
     [](QCommandLineParser &parser) {
         parser.setApplicationDescription(QStringLiteral(
             "Prints the map as UTF-8 text for git's textconv: the name, then one line per cell that starts\n"
             "with the cell as diff names it: its number, column, row and line. A file that is no readable map\n"
             "gives one line with the reason and its lines as they are; a binary one, or one past the map's\n"
             "bound, that line alone with its length and SHA-256. The status is 0 whatever the file holds."));
         parser.addPositionalArgument(QStringLiteral("textconv"),
                                      QStringLiteral("FILE: the map file, a pipe, or - for standard input."),
                                      QStringLiteral("textconv FILE"));
     },
     [](const QCommandLineParser &parser) {
         if (parser.positionalArguments().size() != 1)
             return usageError(QStringLiteral("textconv takes one map file."));
         return TextConvCommand(parser.positionalArguments().first());
     }},
    {"merge-driver",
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
     [](const QCommandLineParser &parser) {
         const QStringList files = parser.positionalArguments();
         if (files.size() < 3 || files.size() > 5)
             return usageError(QStringLiteral("merge-driver takes BASE OURS THEIRS [MARKER-SIZE [PATH]]."));
         return MergeDriverCommand(files[0], files[1], files[2], files.value(4));
     }},
    {"merge",
     "  merge BASE OURS THEIRS -o OUT [--take ours|theirs] [--png FILE]\n"
     "                                     the same merge by hand; status 0 clean, 1 conflicts\n",
     [](QCommandLineParser &parser) {
         parser.setApplicationDescription(QStringLiteral(
             "Merges three maps by cell and by field as the merge driver does, and writes the result to OUT\n"
             "(- for standard output), also when fields conflict: ours is kept for them, and each conflicting\n"
             "cell is listed on standard error. --take settles every conflict with one side. /dev/null as BASE\n"
             "stands for no common version. Exit status 0 when clean or settled, 1 for conflicts, 2 when a map\n"
             "cannot be read or OUT cannot be written."));
         parser.addOption(OutputOption);
         parser.addOption(TakeOption);
         parser.addOption(PictureOption);
         parser.addPositionalArgument(QStringLiteral("merge"), QStringLiteral("BASE OURS THEIRS: the three maps."),
                                      QStringLiteral("merge BASE OURS THEIRS"));
     },
     [](const QCommandLineParser &parser) {
         const QStringList files = parser.positionalArguments();
         if (files.size() != 3)
             return usageError(QStringLiteral("merge takes three map files, BASE OURS THEIRS."));
         if (parser.value(OutputOption).isEmpty())
             return usageError(QStringLiteral("merge needs -o OUT."));
         std::optional<MergeSide> take;
         if (parser.isSet(TakeOption)) {
             const QString side = parser.value(TakeOption);
             if (side != QStringLiteral("ours") && side != QStringLiteral("theirs"))
                 return usageError(QStringLiteral("--take takes ours or theirs."));
             take = side == QStringLiteral("ours") ? MergeSide::Ours : MergeSide::Theirs;
         }
         return MergeCommand(files[0], files[1], files[2], parser.value(OutputOption), take,
                             parser.value(PictureOption));
     }},
    {"git-setup",
     "  git-setup [--global] [--remove]    make git diff and merge maps through this program\n",
     [](QCommandLineParser &parser) {
         parser.setApplicationDescription(QStringLiteral(
             "Sets up git to show maps by cell (diff.tessellon.textconv, with hunk headers that name the map:\n"
             "diff.tessellon.xfuncname) and to merge them by cell (merge.tessellon.driver, recursive = binary),\n"
             "naming this program by its absolute path, and adds *.cms -text diff=tessellon merge=tessellon at\n"
             "the end of the repository's .gitattributes. Then names every map of the repository that does not\n"
             "get these attributes. Prints each line it adds or changes; running it again changes nothing."));
         parser.addOption(GlobalOption);
         parser.addOption(RemoveOption);
     },
     [](const QCommandLineParser &parser) {
         if (!parser.positionalArguments().isEmpty())
             return usageError(QStringLiteral("git-setup takes no files."));
         return GitSetupCommand(parser.isSet(GlobalOption), parser.isSet(RemoveOption));
     }},
};

const Command *commandNamed(const QString &name)
{
    for (const Command &command : Commands)
        if (name == QLatin1String(command.name))
            return &command;
    return nullptr;
}

QString overview()
{
    QString text = QString::fromLatin1(Summary) + QStringLiteral("\nCommands:\n");
    for (const Command &command : Commands)
        text += QString::fromUtf8(command.overview);
    return text + u'\n' + QString::fromLatin1(Footer);
}

QString commandNames()
{
    QStringList names;
    for (const Command &command : Commands)
        names.append(QLatin1String(command.name));
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last + u'.';
}

int runCommand(const QString &name, const QStringList &arguments)
{
    const Command *command = commandNamed(name);
    if (!command)
        return usageError(QStringLiteral("unknown command \"%1\".").arg(name));
    QCommandLineParser parser;
    parser.addHelpOption();
    command->describe(parser);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return printed(parser.helpText());
    return command->run(parser);
}

} // namespace

int RunCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(overview());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), commandNames(),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    // Everything after the command is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    // --help-all would add Qt's options for windows; this tool has none.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return printed(parser.helpText());
    if (parser.isSet(version))
        return printed(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
    if (positional.isEmpty())
        return usageError(QStringLiteral("no command given."));
    return runCommand(positional.first(), QStringList{arguments.first()} + positional.mid(1));
}
