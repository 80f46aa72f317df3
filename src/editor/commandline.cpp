/*
 * Turns the program's arguments into a decision: print and end with a status, run the merge window
 * on four files, or open the editor with at most one map. ReadCommandLine asks AnswerHelpOrVersion
 * first, and each of them parses with an EditorOptions of its own, so no parse state passes
 * between them. Requested text goes to stdout, and a usage error goes to stderr together with the
 * help text. ShowEditor later acts on the map file in the result.
 */
#include "commandline.h"

#include "frmmain.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

constexpr int UsageError = 2;

void print(std::FILE *stream, const QString &text)
{
    // The converted bytes are a temporary that lives until the end of this statement, so the
    // pointer must not be kept for later use.
    std::fputs(qPrintable(text), stream);
}

// The editor's options, with the parser that knows them.
struct EditorOptions
{
    // Must stay declared before help and version: members are initialised in this order, and those
    // two are made by calls on the parser.
    QCommandLineParser parser;
    QCommandLineOption help;
    QCommandLineOption version;
    QCommandLineOption noHistory{
        QStringLiteral("no-history"),
        QStringLiteral("Keep no history of the map in the state folder: undo and redo work within this run only.")};

    QCommandLineOption merge{
        QStringLiteral("merge"),
        QStringLiteral("Settle a map's conflicts by cell in the merge window, as git mergetool runs it: the files are\n"
                       "BASE OURS THEIRS MERGED. Status 0 once MERGED is written, 1 when quit before.")};

    EditorOptions() : help(parser.addHelpOption()), version(parser.addVersionOption())
    {
        parser.setApplicationDescription(QStringLiteral("Tessellon, a tile map editor."));
        parser.addOption(noHistory);
        parser.addOption(merge);
        parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A map file (.cms) to open."),
                                     QStringLiteral("[FILE]"));
    }
};

} // namespace

std::optional<int> AnswerHelpOrVersion(const QStringList &arguments)
{
    EditorOptions options;
    // An unknown option may be one of Qt's own, which the window's
    // application takes out later: only help and version matter here.
    options.parser.parse(arguments);
    if (options.parser.isSet(options.help)) {
        print(stdout, options.parser.helpText());
        return 0;
    }
    if (options.parser.isSet(options.version)) {
        print(stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return 0;
    }
    return std::nullopt;
}

EditorCommandLine ReadCommandLine(const QStringList &arguments)
{
    // Asked before errors are looked at, so that --help beside a misspelt option still prints the
    // help and ends with 0, not 2.
    if (const std::optional<int> answered = AnswerHelpOrVersion(arguments))
        return {QString(), answered, true, {}};
    EditorOptions options;
    QCommandLineParser &parser = options.parser;
    // parse() only reports failure, whereas process() would print and end the program itself,
    // leaving no status to return.
    if (!parser.parse(arguments)) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText() + u'\n'
                          + parser.helpText());
        return {QString(), UsageError, true, {}};
    }
    const QStringList files = parser.positionalArguments();
    if (parser.isSet(options.merge)) {
        if (files.size() == 4)
            return {QString(), std::nullopt, false, files};
        print(stderr, QCoreApplication::applicationName()
                          + QStringLiteral(": --merge takes four files: BASE OURS THEIRS MERGED.\n") + parser.helpText());
        return {QString(), UsageError, true, {}};
    }
    if (files.size() > 1) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": Only one map file can be opened.\n")
                          + parser.helpText());
        return {QString(), UsageError, true, {}};
    }
    // Without a file, value(0) gives an empty string rather than failing, and ShowEditor then
    // opens nothing.
    return {files.value(0), std::nullopt, !parser.isSet(options.noHistory), {}};
}

void ShowEditor(frmMain &window, const EditorCommandLine &commandLine)
{
    window.show();
    if (commandLine.mapFile.isEmpty())
        return;
    // The lambda holds its own copy of the name, as it runs from the event loop after this
    // function has returned. With the window as context, the call is dropped if the window is
    // destroyed first.
    QTimer::singleShot(0, &window, [&window, file = commandLine.mapFile] { window.OpenMapFile(file); });
}
