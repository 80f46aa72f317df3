#pragma once

#include <QWidget>

class frmMain;

// The Random Pattern dialog.
class frmRandom : public QWidget
{
    Q_OBJECT

public:
    explicit frmRandom(frmMain &main);

private:
    frmMain &m_main;
};
