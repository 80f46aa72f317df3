#include "commandline.h"

#include "frmmain.h"

#include "history/historyfolder.h"
#include "history/historykeeper.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

constexpr int UsageError = 2;

void print(std::FILE *stream, const QString &text)
{
    std::fputs(qPrintable(text), stream);
}

} // namespace

EditorCommandLine ReadCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tessellon, a tile map editor."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption noHistory(
        QStringLiteral("no-history"),
        QStringLiteral("Keep no history of the map in the state folder: undo and redo work within this run only."));
    parser.addOption(noHistory);
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A map file (.cms) to open."),
                                 QStringLiteral("[FILE]"));

    if (!parser.parse(arguments)) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + parser.errorText() + u'\n'
                          + parser.helpText());
        return {QString(), UsageError};
    }
    if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        return {QString(), 0};
    }
    if (parser.isSet(version)) {
        print(stdout, QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n');
        return {QString(), 0};
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        print(stderr, QCoreApplication::applicationName() + QStringLiteral(": Only one map file can be opened.\n")
                          + parser.helpText());
        return {QString(), UsageError};
    }
    return {files.value(0), std::nullopt, !parser.isSet(noHistory)};
}

void ShowEditor(frmMain &window, const EditorCommandLine &commandLine)
{
    if (commandLine.keepHistory)
        new HistoryKeeper(window.undoHistory(), HistoryFolder());
    window.show();
    if (commandLine.mapFile.isEmpty())
        return;
    QTimer::singleShot(0, &window, [&window, file = commandLine.mapFile] { window.OpenMapFile(file); });
}
