#include "toolprocess.h"

#include <QCoreApplication>

// Qt Core alone: the commands that draw hand themselves over to the picture
// program (handover.h), so that the text commands, which git runs once for
// every version it shows, start without loading Qt GUI.
int main(int argc, char *argv[])
{
    PrepareToolProcess();
    QCoreApplication app(argc, argv);
    return RunTool(nullptr);
}
