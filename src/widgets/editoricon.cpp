/*
 * Loads the editor's window icon from the program's embedded Qt resources.
 */
#include "editoricon.h"

QIcon EditorIcon()
{
    return QIcon(QStringLiteral(":/assets/icon.png"));
}
