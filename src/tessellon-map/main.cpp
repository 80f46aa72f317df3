#include "commandline.h"

#include <QCoreApplication>

#include <csignal>

// No window system is needed: the pictures are drawn into plain images, so
// the tool runs in build steps and thumbnailers as it is.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Past a file size limit, a write then fails with "File too large", which
    // the save reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("tessellon-map"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    return RunCommandLine(QCoreApplication::arguments());
}
