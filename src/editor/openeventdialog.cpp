#include "frmmain.h"

#include "events/frmevent.h"
#include "map/currentmap.h"
#include "widgets/toolwindow.h"

// A cell without event leaves the dialog's kind and texts as they are; a text
// of unrecognised kind leaves the dialog alone altogether.
void frmMain::OpenEventDialog(qint16 iIndex)
{
    const QString &event = Map[iIndex].Event;
    const EventForm kind = EventKind(event);
    if (kind == EventForm::Unrecognised)
        return;

    if (!m_event)
        m_event = new frmEvent;
    m_event->SetTile(iIndex);
    if (kind != EventForm::None)
        m_event->SetEvent(kind, EventPayload(event));
    ShowToolWindow(m_event);
}
