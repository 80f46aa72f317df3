#include "gitsetupcommand.h"

#include "complain.h"

#include "mapversions/gitsetup.h"

#include <QCoreApplication>

#include <cstdio>

int GitSetupCommand(bool global, bool remove)
{
    const GitSetupReport report = SetUpGit(QCoreApplication::applicationFilePath(), global, remove);
    for (const GitSetupLine &line : report.lines) {
        if (line.trouble)
            Complain(line.text);
        else
            std::printf("%s\n", qUtf8Printable(line.text));
    }
    return report.status;
}
