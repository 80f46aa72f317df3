#pragma once

// A real git repository of maps for the tests that run git: a folder of its
// own for each test, a home where git finds none of the machine's
// configuration, the island map, and the steps the tests take in it.

#include "maptestsupport.h"
#include "toolrun.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Edits = QList<QPair<int, QByteArray>>;

class MapRepository
{
protected:
    QByteArray m_island;
    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_environment;

    QString repo() const { return m_dir->filePath(QStringLiteral("repo")); }
    QString inRepo(const QString &name) const { return QDir(repo()).filePath(name); }

    ToolRun git(const QStringList &arguments)
    {
        return RunProgram(QStringLiteral("git"), arguments, repo(), m_environment);
    }

    ToolRun tool(const QStringList &arguments, const QString &program = QStringLiteral(TESSELLON_MAP_PROGRAM))
    {
        return RunProgram(program, arguments, repo(), m_environment);
    }

    // Runs git and fails the test when it fails.
    bool gitOk(const QStringList &arguments)
    {
        const ToolRun run = git(arguments);
        if (run.status != 0)
            qWarning("git %s: %s%s", qPrintable(arguments.join(u' ')), run.out.constData(), qPrintable(run.err));
        return run.status == 0;
    }

    // The island with each edit's cell line replaced.
    QByteArray edited(QByteArray content, const Edits &edits) const
    {
        QList<QByteArray> lines = content.split('\n');
        for (const auto &[cell, line] : edits)
            lines[cell + 1] = line + '\r';
        return lines.join('\n');
    }

    QByteArray cellLine(int cell) const
    {
        return fileContent(inRepo(QStringLiteral("island.cms"))).split('\n').value(cell + 1).chopped(1);
    }

    // Commits map as island.cms on the branch checked out.
    bool commitMap(const QByteArray &map, const QString &message)
    {
        return writeFile(inRepo(QStringLiteral("island.cms")), map) && gitOk({QStringLiteral("add"), QStringLiteral("-A")})
               && gitOk({QStringLiteral("commit"), QStringLiteral("-qm"), message});
    }

    bool checkout(const QString &branch, bool create = false)
    {
        return create ? gitOk({QStringLiteral("checkout"), QStringLiteral("-qb"), branch})
                      : gitOk({QStringLiteral("checkout"), QStringLiteral("-q"), branch});
    }

    bool setUpWithTheIsland()
    {
        return tool({QStringLiteral("git-setup")}).status == 0 && commitMap(m_island, QStringLiteral("The island"));
    }

    ToolRun merge(const QString &branch)
    {
        return git({QStringLiteral("merge"), QStringLiteral("--no-edit"), branch});
    }

    // The island, read once.
    bool readIsland()
    {
        m_island = fileContent(QFINDTESTDATA("../../packaging/screenshot/island.cms"));
        return !m_island.isEmpty();
    }

    // A folder of its own with a home where git finds no configuration but
    // its own; the repository's folder is made, and is empty.
    bool makeFolders()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        const QString home = m_dir->filePath(QStringLiteral("home"));
        if (!m_dir->isValid() || !QDir().mkpath(home) || !QDir().mkpath(repo()))
            return false;
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("HOME"), home);
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        m_environment.insert(QStringLiteral("GIT_CONFIG_GLOBAL"), home + QStringLiteral("/.gitconfig"));
        m_environment.insert(QStringLiteral("GIT_CONFIG_NOSYSTEM"), QStringLiteral("1"));
        m_environment.insert(QStringLiteral("GIT_PAGER"), QStringLiteral("cat"));
        m_environment.insert(QStringLiteral("GIT_EDITOR"), QStringLiteral("true"));
        m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        return true;
    }

    // An empty repository on main, with a user.
    bool makeRepository()
    {
        return makeFolders()
               && gitOk({QStringLiteral("init"), QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("main")})
               && gitOk({QStringLiteral("config"), QStringLiteral("user.name"), QStringLiteral("Ana Mapper")})
               && gitOk({QStringLiteral("config"), QStringLiteral("user.email"), QStringLiteral("ana@example.org")});
    }

    // A copy of the repository in folder, which tests that start alike
    // take instead of making it again.
    bool copyRepository(const QString &folder)
    {
        return makeFolders()
               && RunProgram(QStringLiteral("cp"), {QStringLiteral("-a"), folder + QStringLiteral("/."), repo()}).status
                      == 0;
    }
};
