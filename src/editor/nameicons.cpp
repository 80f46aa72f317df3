/*
 * Gives every entry one of two generic icons, folder or file, and words the type of a file from
 * its extension.
 */
#include "nameicons.h"

#include <QMimeDatabase>

QIcon NameIcons::icon(const QFileInfo &info) const
{
    if (info.isDir())
        return QFileIconProvider::icon(QAbstractFileIconProvider::Folder);
    return QFileIconProvider::icon(QAbstractFileIconProvider::File);
}

QString NameIcons::type(const QFileInfo &info) const
{
    if (info.isDir())
        return QFileIconProvider::type(info);
    // Passing the bare name with MatchExtension keeps the lookup away from the file's contents.
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension).comment();
}
