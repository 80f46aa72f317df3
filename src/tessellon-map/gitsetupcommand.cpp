/*
 * Puts a command line in front of SetUpGit, which does the work and hands back a report.
 * GitSetupCommand prints the report's lines in their order, troubles through Complain and the rest
 * to standard output, and returns the report's status. Only the two flags reach it, because
 * operands are refused first.
 */
#include "gitsetupcommand.h"

#include "complain.h"

#include "mapversions/gitsetup.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

const QCommandLineOption &globalOption()
{
    // No value name is given, so this is a plain flag, asked for with isSet.
    static const QCommandLineOption option(
        QStringLiteral("global"),
        QStringLiteral("Set up your own git, for every repository, instead of this repository."));
    return option;
}

const QCommandLineOption &removeOption()
{
    static const QCommandLineOption option(QStringLiteral("remove"),
                                           QStringLiteral("Take out the lines that git-setup writes, and nothing else."));
    return option;
}

} // namespace

int GitSetupCommand(bool global, bool remove)
{
    // Git will start the program by this path later and from other folders, so it is the absolute
    // path of the running executable, not the name it was called by.
    const GitSetupReport report = SetUpGit(QCoreApplication::applicationFilePath(), global, remove);
    for (const GitSetupLine &line : report.lines) {
        // A trouble does not end the loop, so the lines after it are still shown. Other lines go
        // through %s, since a percent sign in a path would otherwise be read as a format.
        if (line.trouble)
            Complain(line.text);
        else
            std::printf("%s\n", qUtf8Printable(line.text));
    }
    // Taken from the report as it is: a trouble printed above does not change the status by
    // itself.
    return report.status;
}

const Command GitSetupEntry{
    "git-setup",
    "  git-setup [--global] [--remove]    make git diff and merge maps through this program\n",
    [](QCommandLineParser &parser) {
        parser.setApplicationDescription(QStringLiteral(
            "Sets up git to show maps by cell (diff.tessellon.textconv, with hunk headers that name the map:\n"
            "diff.tessellon.xfuncname) and to merge them by cell (merge.tessellon.driver, recursive = binary),\n"
            "naming this program by its absolute path, with git mergetool -t tessellon (the editor's merge\n"
            "window) and git difftool -t tessellon, and adds *.cms -text diff=tessellon merge=tessellon at the\n"
            "end of the repository's .gitattributes. Then names every map of the repository that does not get\n"
            "these attributes. In a repository it also installs the hooks pre-commit, prepare-commit-msg and\n"
            "pre-applypatch, which refuse to commit a map whose merge conflicts are unsettled (tessellon-map\n"
            "guard); a hook of your own is never replaced: the line to add to it is printed instead. Prints\n"
            "each line it adds or changes; running it again changes nothing."));
        parser.addOption(globalOption());
        parser.addOption(removeOption());
    },
    nullptr,
    [](const QCommandLineParser &parser, const Pictures *) {
        // Refused rather than ignored, so that nobody who names a map or folder here believes that
        // the set-up was limited to it.
        if (!parser.positionalArguments().isEmpty())
            return WrongUsage(QStringLiteral("git-setup takes no files."));
        return GitSetupCommand(parser.isSet(globalOption()), parser.isSet(removeOption()));
    },
};
