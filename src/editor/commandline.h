#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class frmMain;

// The editor's command line: at most one map file to open at start.
struct EditorCommandLine
{
    QString mapFile;
    // Set when the command line was answered on the terminal (help, version
    // or a usage error): the program ends with this status without a window.
    std::optional<int> exitStatus;
};

// Reads the application's arguments, Qt's own options already taken out.
EditorCommandLine ReadCommandLine(const QStringList &arguments);

// Shows the window and, once it is up, opens the map file of the command
// line as Open Map does, so that an error box has the window to stand on.
void ShowEditor(frmMain &window, const EditorCommandLine &commandLine);
