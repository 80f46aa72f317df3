#pragma once

#include <QFileIconProvider>

// The file dialog's icons and types, told from names alone. Qt's provider
// asks the MIME database, which reads the start of every plain file it
// lists: a file that never ends (/proc/kmsg, a pipe or a device named like
// a map) would hang the dialog for good.
class NameIcons : public QFileIconProvider
{
public:
    QIcon icon(const QFileInfo &info) const override;
    QString type(const QFileInfo &info) const override;
};
