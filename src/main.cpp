#include "editor/commandline.h"
#include "editor/frmmain.h"
#include "editor/settingsapart.h"
#include "widgets/look.h"

#include <QApplication>
#include <QFile>

#include <csignal>
#include <cstring>

int main(int argc, char *argv[])
{
    // Qt takes its own options (-reverse, -style ...) from anywhere on the
    // command line, even after "--"; it sees only what comes before, so that
    // what follows stays file names.
    int fileNamesFrom = 1;
    while (fileNamesFrom < argc && std::strcmp(argv[fileNamesFrom], "--") != 0)
        ++fileNamesFrom;
    int qtArgc = fileNamesFrom;
    QApplication app(qtArgc, argv);
    // Past a file size limit, a write then fails with "File too large", which
    // the save reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Task bars find the desktop entry, and with it the name and the icon,
    // through these; the id matches the files in packaging/. No display name:
    // Qt would add it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Tessellon"));
    QApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    QApplication::setOrganizationName(QStringLiteral("The Tessellon developers"));
    QApplication::setOrganizationDomain(QStringLiteral("tessellon.example.org"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.tessellon"));
    SetUpLook();
    const SettingsKeptApart noSettings;

    QStringList arguments = QApplication::arguments();
    for (int i = fileNamesFrom; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    const EditorCommandLine commandLine = ReadCommandLine(arguments);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;
    frmMain window;
    ShowEditor(window, commandLine);
    return app.exec();
}
