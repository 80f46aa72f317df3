#pragma once

#include "mapversions/mapmerge.h"

#include <QStringList>
#include <QWidget>

// What the merge window shows when a version is no map: each such version
// named as base, ours or theirs with the reason, and the way on: ours or
// theirs taken whole, when readable, or quitting with the map unmerged.
class UnreadablePage : public QWidget
{
    Q_OBJECT

public:
    UnreadablePage(const QString &map, const QStringList &unreadable, bool oursReads, bool theirsReads,
                   QWidget *parent);

signals:
    void takenWhole(MergeSide side);
    void quit();
};
