/*
 * Defines one frmMain method, which returns without reading its argument or changing any state.
 */
#include "editor/frmmain.h"

#include "frmevent.h"

void frmMain::OpenEventDialog(qint16 iIndex)
{
    Q_UNUSED(iIndex);
}
