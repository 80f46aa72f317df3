#pragma once

#include <QIcon>

// The window icon shared by every window of the editor.
QIcon EditorIcon();
