#include "commandline.h"

#include <QCoreApplication>

// No window system is needed: the pictures are drawn into plain images, so
// the tool runs in build steps and thumbnailers as it is.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tessellon-map"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    return RunCommandLine(QCoreApplication::arguments());
}
