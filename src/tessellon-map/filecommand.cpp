/*
 * Turns the command line of a command that works on files into runs of its job, either one input
 * straight to the -o output or each input into the -d folder. Every usage check, the job's own
 * included, comes before the first run, so a wrong call starts no job.
 */
#include "filecommand.h"

#include "batch.h"
#include "command.h"
#include "complain.h"

#include <QFileInfo>

namespace {

const QCommandLineOption &folderOption()
{
    static const QCommandLineOption option(
        {QStringLiteral("d"), QStringLiteral("folder")},
        QStringLiteral("Write one file per input into FOLDER, an existing folder, named after the input."),
        QStringLiteral("FOLDER"));
    return option;
}

// Runs the job on each input with its output in folder.
int runInFolder(const FileJob &job, const QStringList &inputs, const QString &folder)
{
    if (const QString reason = UnfitFolderReason(folder); !reason.isEmpty()) {
        Complain(reason);
        return 1;
    }
    const QStringList outputs = OutputsInFolder(inputs, folder, job.suffix);
    // Checked for the whole list before the first run, so that a clash is refused before any
    // output is written.
    if (const QString reason = SharedOutputReason(inputs, outputs); !reason.isEmpty())
        return WrongUsage(reason);
    return RunOnEach(inputs, outputs, job.run);
}

} // namespace

void AddOutputOptions(QCommandLineParser &parser)
{
    parser.addOption(OutputOption());
    parser.addOption(folderOption());
}

int RunFileCommand(const QString &command, const QCommandLineParser &parser, const JobOf &jobOf)
{
    const QStringList inputs = parser.positionalArguments();
    const bool toFolder = parser.isSet(folderOption());
    if (inputs.isEmpty() || (inputs.size() > 1 && !toFolder))
        return WrongUsage(QStringLiteral("%1 takes one file, or several with -d FOLDER.").arg(command));
    // Equal flags mean both options or neither, and both cases are refused.
    if (toFolder == parser.isSet(OutputOption()))
        return WrongUsage(QStringLiteral("%1 needs -o FILE or -d FOLDER, one of them.").arg(command));
    const QString output = parser.value(OutputOption());
    // An empty -o still counts as set and so passes the test above. Past this point an empty
    // output means -d, which jobOf relies on.
    if (!toFolder && output.isEmpty())
        return WrongUsage(QStringLiteral("-o needs a file name, or - for standard output."));

    const FileJob job = jobOf(parser, output);
    if (!job.usage.isEmpty())
        return WrongUsage(job.usage);
    if (!toFolder)
        return job.run(inputs.first(), output);
    return runInFolder(job, inputs, parser.value(folderOption()));
}

bool HasSuffix(const QString &fileName, const QString &suffix)
{
    // Only what follows the last dot counts, without the dot: a.b.CMS has the suffix cms.
    return QFileInfo(fileName).suffix().compare(suffix, Qt::CaseInsensitive) == 0;
}
