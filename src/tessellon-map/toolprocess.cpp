#include "toolprocess.h"

#include "commandline.h"

#include <QCoreApplication>

#include <csignal>

namespace {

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

void PrepareToolProcess()
{
    qtHandler = qInstallMessageHandler(keepQtNotesOff);
    // Past a file size limit, a write then fails with "File too large", which
    // the save reports, instead of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
}

int RunTool(const Pictures *pictures)
{
    QCoreApplication::setApplicationName(QStringLiteral("tessellon-map"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TESSELLON_VERSION));
    return RunCommandLine(QCoreApplication::arguments(), pictures);
}
