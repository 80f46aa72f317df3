#pragma once

#include <QString>

class QWidget;

// The message boxes of the merge window, their texts plain and their icons
// named for screen readers.

enum class QuitAnswer { Save, Quit, Stay };

// Asks whether to quit, saying that git then puts its own copy of the map
// back and keeps it unmerged; Save is offered when mayWrite.
QuitAnswer AskBeforeQuitting(QWidget *parent, const QString &question, bool mayWrite);

// Asks whether to replace the map, which another program changed since the
// window read it; no unless the user says yes.
bool AskToReplaceChanged(QWidget *parent, const QString &fileName);

// Tells why the map was not written.
void TellNotWritten(QWidget *parent, const QString &why);
