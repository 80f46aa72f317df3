/*
 * Parses the command line in two passes and dispatches through a table. RunCommandLine reads the
 * tool's own options up to the command's name; runCommand looks that name up in Commands and
 * parses the rest with a fresh parser, filled by the command's describe. Help, usage errors and
 * the hand-over to the picture program are settled before run is called. The same table feeds the
 * help text and the list of names, so a row added to it shows up in all of these.
 */
#include "commandline.h"

#include "checkcommand.h"
#include "command.h"
#include "conflictscommand.h"
#include "diffcommand.h"
#include "exportcommand.h"
#include "gitsetupcommand.h"
#include "guardcommand.h"
#include "handover.h"
#include "importcommand.h"
#include "mergecommand.h"
#include "rendercommand.h"
#include "resolvecommand.h"
#include "textconvcommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

namespace {

// The words around the table of commands in tessellon-map --help.
const char *const Summary = "Checks, renders and converts Tessellon maps (.cms files).\n";
const char *const Footer =
    "render, export and import also take several inputs with -d FOLDER instead of -o, and write\n"
    "one output for each, named after it; -o - writes one output to standard output.\n"
    "\n"
    "tessellon-map COMMAND --help describes a command.";

// The commands in the order of the overview.
const Command *const Commands[] = {&CheckEntry,    &RenderEntry,      &ExportEntry, &ImportEntry,  &DiffEntry,
                                   &TextConvEntry, &MergeDriverEntry, &MergeEntry,  &ConflictsEntry,
                                   &ResolveEntry,  &GitSetupEntry,    &GuardEntry};

int printed(const QString &text)
{
    // Written as it stands, without the PrintableLine that Complain applies, because help text
    // spans many lines.
    std::fputs(qUtf8Printable(text), stdout);
    return 0;
}

const Command *commandNamed(const QString &name)
{
    // The match is exact, case included; runCommand turns a null result into a usage error.
    for (const Command *command : Commands)
        if (name == QLatin1String(command->name))
            return command;
    return nullptr;
}

QString overview()
{
    QString text = QString::fromLatin1(Summary) + QStringLiteral("\nCommands:\n");
    for (const Command *command : Commands)
        text += QString::fromUtf8(command->overview);
    return text + u'\n' + QString::fromLatin1(Footer);
}

QString commandNames()
{
    QStringList names;
    for (const Command *command : Commands)
        names.append(QLatin1String(command->name));
    // The last name comes off the list to stand after "or": a, b and c give "a, b or c.". takeLast
    // needs an element, so the table must not be empty.
    const QString last = names.takeLast();
    return names.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last + u'.';
}

// arguments are the whole command line, for a hand-over.
int runCommand(const QString &name, const QStringList &commandArguments, const QStringList &arguments,
               const Pictures *pictures)
{
    const Command *command = commandNamed(name);
    if (!command)
        return WrongUsage(QStringLiteral("unknown command \"%1\".").arg(name));
    QCommandLineParser parser;
    parser.addHelpOption();
    command->describe(parser);
    // parse() reports an error through its result, where process() would end the program itself;
    // this way the status returns to the caller.
    if (!parser.parse(commandArguments))
        return WrongUsage(parser.errorText());
    // Answered before draws and run, so help works without the arguments that the command needs
    // and starts no picture program.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return printed(parser.helpText());
    // Before anything is read: standard input is the picture program's to read.
    if (!pictures && command->draws && command->draws(parser))
        return HandOverToPictures(arguments);
    // Without pictures this is reached only when draws is null or returned false for these
    // options.
    return command->run(parser, pictures);
}

} // namespace

int RunCommandLine(const QStringList &arguments, const Pictures *pictures)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(overview());
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"), commandNames(),
                                 QStringLiteral("COMMAND [ARGUMENTS...]"));
    // Everything after the command is the command's own.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    // In this mode "check --help" leaves --help among the positional arguments, for the command's
    // parser to answer, while "--help check" is answered here.
    if (!parser.parse(arguments))
        return WrongUsage(parser.errorText());
    const QStringList positional = parser.positionalArguments();
    // --help-all would add Qt's options for windows; this tool has none.
    if (parser.isSet(help) || parser.isSet(QStringLiteral("help-all")))
        return printed(parser.helpText());
    if (parser.isSet(version))
        return printed(QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
    if (positional.isEmpty())
        return WrongUsage(QStringLiteral("no command given."));
    // parse() skips the first element as the program name, so it is put back in front:
    // "tessellon-map check a.cms" reaches the command's parser as "tessellon-map a.cms".
    return runCommand(positional.first(), QStringList{arguments.first()} + positional.mid(1), arguments, pictures);
}
