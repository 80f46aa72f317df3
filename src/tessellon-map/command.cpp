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

const QCommandLineOption &TakeOption()
{
    static const QCommandLineOption option(
        QStringLiteral("take"), QStringLiteral("Settle every conflicting field and the name with ours or theirs."),
        QStringLiteral("ours|theirs"));
    return option;
}

QString ParseTake(const QCommandLineParser &parser, std::optional<MergeSide> &take)
{
    if (!parser.isSet(TakeOption()))
        return {};
    const QString side = parser.value(TakeOption());
    if (side != QStringLiteral("ours") && side != QStringLiteral("theirs"))
        return QStringLiteral("--take takes ours or theirs.");
    take = side == QStringLiteral("ours") ? MergeSide::Ours : MergeSide::Theirs;
    return {};
}
