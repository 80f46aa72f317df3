#pragma once

#include <QList>
#include <QString>

// tessellon-map git-setup [--global] [--remove]: makes git show maps by
// cell and merge them by cell and field through the tool, named by its
// absolute path (git clients started from a desktop have another PATH).
//
// In git's configuration (the repository's, or the user's with global):
//
//     [diff "tessellon"]
//         textconv = '/usr/bin/tessellon-map' textconv
//         xfuncname = ^name: .*$
//     [merge "tessellon"]
//         name = Tessellon maps, merged by cell
//         driver = '/usr/bin/tessellon-map' merge-driver %O %A %B %L %P
//         recursive = binary
//     [mergetool "tessellon"]
//         cmd = '/usr/bin/tessellon' --merge "$BASE" "$LOCAL" "$REMOTE" "$MERGED"
//         trustExitCode = true
//         hideResolved = false
//     [difftool "tessellon"]
//         cmd = '/usr/bin/tessellon-map' diff --label "$MERGED" "$LOCAL" "$REMOTE"
//
// and for a repository the line AttributesLine at the end of the
// .gitattributes at its top, and the hooks that refuse to commit a map whose
// conflicts are unsettled (githooks.h). Then every map of the repository that git
// check-attr finds without those three attributes is named: a .gitattributes
// nearer to it, or .git/info/attributes, wins over the top one. Running it
// twice changes nothing; each line added or changed is told. remove takes
// out only these lines.

// One line of what the set-up did, in the order it did it: a change made,
// for standard output, or a trouble, for standard error.
struct GitSetupLine
{
    bool trouble = false;
    QString text;
};

struct GitSetupReport
{
    QList<GitSetupLine> lines;
    // 0 when done, 1 when a map does not get the attributes or git fails, 2
    // outside a repository without global.
    int status = 0;
};

// tool is the absolute path of the program that git is to run.
GitSetupReport SetUpGit(const QString &tool, bool global, bool remove);

// The editor, whose merge window git mergetool opens: beside the tool.
QString EditorBeside(const QString &tool);

// "*.cms -text diff=tessellon merge=tessellon": -text keeps the CR LF line
// ends whatever text=auto or eol rule comes before it.
extern const char *const AttributesLine;
