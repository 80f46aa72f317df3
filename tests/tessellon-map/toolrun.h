#pragma once

// Running the built tessellon-map as git or a user runs it, and git itself
// in a repository of a test's own.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <initializer_list>

// The arguments of a run, plain ASCII words, as the tests' tables list them.
inline QStringList strings(std::initializer_list<const char *> words)
{
    QStringList list;
    for (const char *word : words)
        list << QString::fromLatin1(word);
    return list;
}

struct ToolRun
{
    int status = -1; // -1 when it did not end by itself
    QByteArray out;
    QString err;
};

// Runs program with arguments in folder (the test's own when empty) and
// environment (the test's own when empty).
inline ToolRun RunProgram(const QString &program, const QStringList &arguments, const QString &folder = {},
                          const QProcessEnvironment &environment = {})
{
    QProcess process;
    process.setWorkingDirectory(folder);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), process.readAllStandardOutput(), QString::fromUtf8(process.readAllStandardError())};
}

// The environment of git in a test's repository: home folder home, none of
// the machine's or the user's configuration, no pager, messages in English.
inline QProcessEnvironment IsolatedGitEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), home + QStringLiteral("/.gitconfig"));
    environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    return environment;
}

// Runs git with arguments in folder; false, after a warning with git's own
// words, when it fails.
inline bool GitOk(const QStringList &arguments, const QString &folder, const QProcessEnvironment &environment)
{
    const ToolRun run = RunProgram(QStringLiteral("git"), arguments, folder, environment);
    if (run.status != 0)
        qWarning("git %s: %s%s", qPrintable(arguments.join(u' ')), run.out.constData(), qPrintable(run.err));
    return run.status == 0;
}

// A new repository in folder, for git run in environment (whose home folder
// is made too): its branch main, its commits Ana Mapper's.
inline bool MakeRepository(const QString &folder, const QProcessEnvironment &environment)
{
    return QDir().mkpath(environment.value(QStringLiteral("HOME"))) && QDir().mkpath(folder)
           && GitOk({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")}, folder,
                    environment)
           && GitOk({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ana Mapper")}, folder,
                    environment)
           && GitOk({QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ana@example.org")}, folder,
                    environment);
}

inline ToolRun RunTool(const QStringList &arguments, const QString &folder = {})
{
    return RunProgram(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments, folder);
}
