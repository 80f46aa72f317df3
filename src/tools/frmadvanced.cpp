#include "frmadvanced.h"

#include "editor/toolwindow.h"

frmAdvanced::frmAdvanced()
{
    MakeToolWindow(this, QStringLiteral("Advanced Properties"), {110, 221});
}
