#pragma once

#include <QWidget>

// The event dialog: writes a message, warp or damage event into one cell.
class frmEvent : public QWidget
{
    Q_OBJECT

public:
    frmEvent();
};
