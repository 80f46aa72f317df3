#include "edithistory.h"

#include "map/currentmap.h"
#include "map/mapstep.h"
#include "widgets/undokeys.h"

#include <QShortcut>
#include <QWidget>

EditHistory::EditHistory(QWidget &window)
    : QObject(&window), m_window(window), m_history(CurrentMap())
{
    connect(&MapSteps::instance(), &MapSteps::ended, &m_history, &UndoHistory::record);
    addKeys();
}

// Shortcuts of the application, so that the keys work in the tool windows
// too; the menus stay as they are, without the keys on them. A text box that
// edits text takes the keys first, for its own text.
void EditHistory::addKeys()
{
    auto *undoKey = new QShortcut(&m_window);
    undoKey->setKeys(UndoKeys());
    undoKey->setContext(Qt::ApplicationShortcut);
    connect(undoKey, &QShortcut::activated, this, &EditHistory::undo);

    auto *redoKey = new QShortcut(&m_window);
    redoKey->setKeys(RedoKeys());
    redoKey->setContext(Qt::ApplicationShortcut);
    connect(redoKey, &QShortcut::activated, this, &EditHistory::redo);
}

// Going back in the middle of a step would tear it apart: the part already
// done would be lost, the rest recorded as a step of its own.
void EditHistory::undo()
{
    if (!MapStep::isOpen() && m_history.canUndo())
        restore(m_history.undo());
}

void EditHistory::redo()
{
    if (!MapStep::isOpen() && m_history.canRedo())
        restore(m_history.redo());
}

void EditHistory::restore(const TileMap &state)
{
    ReplaceMap(state);
    emit mapReplaced();
}
