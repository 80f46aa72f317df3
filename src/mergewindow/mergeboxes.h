#pragma once

#include <QString>

class QWidget;

// The message boxes of the merge window, their texts plain and their icons
// named for screen readers.

enum class QuitAnswer { Save, Quit, Stay };

// Asks whether to quit, saying that git then puts its own copy of the map
// back and keeps it unmerged; Save is offered when mayWrite.
QuitAnswer AskBeforeQuitting(QWidget *parent, const QString &question, bool mayWrite);

// Tells why the map was not written.
void TellNotWritten(QWidget *parent, const QString &why);
