#pragma once

#include "historybounds.h"

#include "map/mapmodel.h"

#include <QList>
#include <QObject>

#include <deque>

// The states a map went through, oldest first, and the one shown now: undo
// and redo move between them, a new state drops those that could have been
// redone.
//
// Each state has a key: the state a session starts from is 0, the states
// recorded after it count up, and states of an earlier session, put before
// the first one, count down from -1. A key never changes while the session
// runs, so that a store can keep the states under keys of its own.
class UndoHistory : public QObject
{
    Q_OBJECT

public:
    explicit UndoHistory(const TileMap &start, QObject *parent = nullptr);

    // Another bound than HistoryBounds::KeptTextBytes, from the next state
    // recorded on.
    void setKeptTextBytes(qint64 bytes) { keptTextBytes = bytes; }

    const TileMap &current() const { return states[size_t(at)].map; }
    qint64 currentKey() const { return firstKey + at; }

    // Adds the state after a step and makes it current. Nothing happens when
    // it equals the current state; false is returned then.
    bool record(const TileMap &state);

    bool canUndo() const { return at > 0; }
    bool canRedo() const { return at + 1 < qsizetype(states.size()); }
    // Make the state before or after the current one current, and return it.
    // Only when canUndo() or canRedo().
    const TileMap &undo();
    const TileMap &redo();

    // States of an earlier session, oldest first, placed before every state of
    // this one (the last of them gets the key -1). They fill only the room
    // HistoryBounds::KeptStates leaves, and only as far as the text bound
    // allows. redoTail is what that session could have redone, oldest first:
    // when undo first reaches key -1 while this session has recorded
    // nothing, these states take the start state's place, under keys from 0
    // up, so that redo walks them as it would have in that session. Anything
    // recorded drops them, as it drops any redo tail.
    void putBefore(const QList<TileMap> &earlier, const QList<TileMap> &redoTail = {});

signals:
    // A state was added under key; every state with a greater key is gone.
    void recorded(qint64 key, const TileMap &state);
    // Undo or redo made the state of key current.
    void moved(qint64 key);
    // The earlier session's redo tail took the start state's place (before
    // the move that brought it).
    void redoTailRestored();

private:
    struct State
    {
        TileMap map;
        // The bytes of its text that the state before it does not share.
        qint64 textBytes = 0;
    };

    void dropRedoTail();
    void restoreRedoTail();
    void forgetOldest();
    void countText(size_t i);

    // A deque: forgetting the oldest state and adding a new one never moves
    // the thousand states kept, which a list would do now and then.
    std::deque<State> states;
    qsizetype at = 0;
    qint64 firstKey = 0;
    qint64 textBytes = 0;
    qint64 keptTextBytes = HistoryBounds::KeptTextBytes;
    // The earlier session's redo tail, until it is restored or dropped.
    QList<TileMap> earlierRedoTail;
};
