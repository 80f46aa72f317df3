#pragma once

#include <QWidget>

// The Advanced Properties dialog.
class frmAdvanced : public QWidget
{
    Q_OBJECT

public:
    frmAdvanced();
};
