#include "frmrandom.h"

#include "editor/toolwindow.h"

frmRandom::frmRandom(frmMain &main)
    : m_main(main)
{
    MakeToolWindow(this, QStringLiteral("Random Pattern"), {110, 197});
}
