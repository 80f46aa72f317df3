#pragma once

// Running the built tessellon-map as git or a user runs it.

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

inline ToolRun RunTool(const QStringList &arguments, const QString &folder = {})
{
    return RunProgram(QStringLiteral(TESSELLON_MAP_PROGRAM), arguments, folder);
}
