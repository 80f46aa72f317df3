#pragma once

#include "map/mapmodel.h"

#include <QWidget>

#include <array>

class EventTextBox;
class QPushButton;
class QRadioButton;
class StatusLabel;

// The event dialog: writes a message, warp or damage event into one cell.
// Exactly the text box of the selected kind is enabled; the others keep their
// text.
class frmEvent : public QWidget
{
    Q_OBJECT

public:
    frmEvent();

    // Makes the dialog edit cell i.
    void SetTile(qint16 i);
    // Selects kind (message, warp or damage) and puts payload into its box.
    void SetEvent(EventForm kind, const QString &payload);

    // The cell that Add Event writes into.
    qint16 iIndex = 0;

signals:
    // Add Event was refused, for the reason given: the dialog stays open with
    // its text as typed.
    void eventRefused(const QString &reason);

private:
    void enableSelectedBox();
    void addEvent();

    StatusLabel *lblTile;
    std::array<QRadioButton *, 3> Option{};
    std::array<EventTextBox *, 3> boxes{};
    QPushButton *cmdAdd;
};
