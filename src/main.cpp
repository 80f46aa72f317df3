#include "editor/commandline.h"
#include "editor/frmmain.h"
#include "editor/settingsapart.h"
#include "history/historyfolder.h"
#include "mergewindow/frmmerge.h"
#include "widgets/look.h"

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstring>

namespace {

// Task bars find the desktop entry, and with it the name and the icon,
// through these; the id matches the files in packaging/. No display name:
// Qt would add it to every window's caption.
void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("Tessellon"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    QCoreApplication::setOrganizationName(QStringLiteral("The Tessellon developers"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("tessellon.example.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tessellon"));
}

QStringList Arguments(int argc, char *argv[], int fileNamesFrom)
{
    QStringList arguments = QCoreApplication::arguments();
    for (int i = fileNamesFrom; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    return arguments;
}

// The merge window alone, for git mergetool, which reads its status.
int RunMergeWindow(const QStringList &files)
{
    frmMerge window({files[0], files[1], files[2], files[3]});
    window.show();
    QApplication::exec();
    return window.exitStatus();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt takes its own options (-reverse, -style ...) from anywhere on the
    // command line, even after "--"; it sees only what comes before, so that
    // what follows stays file names.
    int fileNamesFrom = 1;
    while (fileNamesFrom < argc && std::strcmp(argv[fileNamesFrom], "--") != 0)
        ++fileNamesFrom;

    NameApplication();
    // Help and version are answered on a terminal without a display, before
    // the window's application, which needs one, is made.
    {
        int coreArgc = fileNamesFrom;
        const QCoreApplication terminal(coreArgc, argv);
        if (const std::optional<int> status = AnswerHelpOrVersion(Arguments(argc, argv, fileNamesFrom)))
            return *status;
    }

    int qtArgc = fileNamesFrom;
    QApplication app(qtArgc, argv);
    // Past a file size limit, a write then fails with "File too large", which
    // the save reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    SetUpLook();
    const SettingsKeptApart noSettings;

    const EditorCommandLine commandLine = ReadCommandLine(Arguments(argc, argv, fileNamesFrom));
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    if (!commandLine.mergeFiles.isEmpty())
        return RunMergeWindow(commandLine.mergeFiles);
    frmMain window;
    // The store keeps each state of the map's history as it is recorded,
    // from a thread of its own, unless the command line says not to.
    if (commandLine.keepHistory)
        window.keepHistoryIn(HistoryFolder());
    ShowEditor(window, commandLine);
    return app.exec();
}
