#pragma once

#include "editor/frmmain.h"

#include <QObject>

#include <memory>

// Base of the suites that need a shown main window for every test function:
// a fresh window before each test, and after it neither the window nor the
// map name it may have set.
class MainWindowTest : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<frmMain> m_window;

private slots:
    void init();
    void cleanup();
};
