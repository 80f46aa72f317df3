// Save Map without the window: reads IN with the editor's reader and saves it
// to OUT with the editor's save function. The fault tests run it under strace
// and resource limits, which cannot single out the window's own writes.

#include "map/mapread.h"
#include "map/mapwrite.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    // A file size limit must fail the write with EFBIG, as it does in the
    // editor, rather than kill the process.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: savedriver IN.cms OUT.cms\n", stderr);
        return 2;
    }
    TileMap map;
    MapResult result = ReadMapFile(arguments.at(1), map);
    if (result.ok())
        result = WriteMapFile(arguments.at(2), map);
    if (!result.ok()) {
        const QString why = result.fileReason.isEmpty() ? result.reason : result.fileReason;
        std::fputs(qUtf8Printable(why + u'\n'), stderr);
        return 1;
    }
    return 0;
}
