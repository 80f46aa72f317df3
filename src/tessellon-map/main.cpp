#include "commandline.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <csignal>
#include <cstring>
#include <memory>

namespace {

// The words on the pictures of --png need fonts, which only a
// QGuiApplication has.
bool drawsText(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0 || std::strncmp(argv[i], "--png=", 6) == 0)
            return true;
    return false;
}

QtMessageHandler qtHandler = nullptr;

// Standard error holds the tool's own lines alone, which scripts and git
// read. Qt's debug, info and warning messages speak to the program's
// developers of the setting it runs in (QGuiApplication warns of a missing
// XDG_RUNTIME_DIR, which the offscreen pictures never use), and are
// dropped; critical and fatal ones tell of a fault, and still go out.
void keepQtNotesOff(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && qtHandler)
        qtHandler(type, context, message);
}

} // namespace

// No window system is needed: the pictures are drawn into plain images, so
// the tool runs in build steps and thumbnailers as it is; the fonts of --png
// come through the offscreen platform.
int main(int argc, char *argv[])
{
    qtHandler = qInstallMessageHandler(keepQtNotesOff);
    std::unique_ptr<QCoreApplication> app;
    if (drawsText(argc, argv)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Past a file size limit, a write then fails with "File too large", which
    // the save reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication::setApplicationName(QStringLiteral("tessellon-map"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    return RunCommandLine(QCoreApplication::arguments());
}
