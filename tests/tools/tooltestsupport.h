#pragma once

// Helpers shared by the bulk-tool tests: reading cells back from the canvas
// image, opening the tool windows from the Edit menu and typing a layer.

#include "editor/frmmain.h"
#include "map/mapmodel.h"
#include "render/tiles.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

inline bool cellShowsTile(const frmMain &window, int i, int type)
{
    return cellPixels(CanvasImage(window), i) == TilePicture(type);
}

// Picks the Edit menu item and returns the window it shows.
template <class Window>
Window *openFromMenu(frmMain &main, const char *item)
{
    main.findChild<QAction *>(QLatin1String(item))->trigger();
    const QList<Window *> open = openToolWindows<Window>();
    return open.size() == 1 ? open.front() : nullptr;
}

// Types a layer as a user would: the old digit erased, then the new text.
inline void typeLayer(QLineEdit *box, const QString &text)
{
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}
