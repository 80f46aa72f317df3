#pragma once

#include <QDateTime>
#include <QString>

class QWidget;

// Asks whether to replace a map file that another program changed since the
// editor opened or saved it, saying when it was changed; No is the default,
// since Yes loses the other program's version. True on Yes.
bool ConfirmReplacingChanged(QWidget *parent, const QString &fileName, const QDateTime &changed);
