/*
 * Waits until each test's window is exposed, and destroys it before clearing the map name.
 */
#include "mainwindowtest.h"

#include "map/currentmap.h"

#include <QTest>

void MainWindowTest::init()
{
    m_window = std::make_unique<frmMain>();
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void MainWindowTest::cleanup()
{
    m_window.reset();
    SetMapName({});
}
