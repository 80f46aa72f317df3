#include "frmevent.h"

#include "editor/toolwindow.h"

frmEvent::frmEvent()
{
    MakeToolWindow(this, QStringLiteral("Add Event"), {103, 228});
}
