#include "command.h"

#include "complain.h"

int WrongUsage(const QString &message)
{
    Complain(QStringLiteral("tessellon-map: ") + message);
    Complain(QStringLiteral("Try 'tessellon-map --help'."));
    return UsageError;
}

const QCommandLineOption &OutputOption()
{
    static const QCommandLineOption option({QStringLiteral("o"), QStringLiteral("output")},
                                           QStringLiteral("Write the result to FILE; - is standard output."),
                                           QStringLiteral("FILE"));
    return option;
}

const QCommandLineOption &PictureOption()
{
    static const QCommandLineOption option(
        QStringLiteral("png"),
        QStringLiteral("Also draw the maps side by side with the cells in question outlined, into FILE (- is "
                       "standard output)."),
        QStringLiteral("FILE"));
    return option;
}
