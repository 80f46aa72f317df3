#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class frmMain;
class QWidget;

// The editor's command line: at most one map file to open at start, and
// whether the map's history is kept in the state folder; or the four files
// of the merge window.
struct EditorCommandLine
{
    QString mapFile;
    // Set when the command line was answered on the terminal (help, version
    // or a usage error): the program ends with this status without a window.
    std::optional<int> exitStatus;
    // False with --no-history: the history store is neither read nor written.
    bool keepHistory = true;
    // With --merge: BASE OURS THEIRS MERGED, as git mergetool hands them,
    // for the merge window instead of the editor.
    QStringList mergeFiles;
};

// Answers --help and --version, whatever else the arguments hold, and gives
// the status to end with; nothing when neither is asked for. It needs no
// display, so that it can run before the window's application is made.
std::optional<int> AnswerHelpOrVersion(const QStringList &arguments);

// Reads the application's arguments, Qt's own options already taken out.
EditorCommandLine ReadCommandLine(const QStringList &arguments);

// Shows the window and, once it is up, opens the map file of the command
// line through commands as Open Map does, so that an error box has the
// window to stand on.
void ShowEditor(frmMain &window, const EditorCommandLine &commandLine);
