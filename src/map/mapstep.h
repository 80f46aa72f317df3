#pragma once

#include "mapmodel.h"

#include <QObject>

// One step of editing: everything the map's operations change while a
// MapStep lives is one step, whatever opened it. Steps nest (a Flood yields,
// and a stroke or a command run in its yields joins it): only the outermost
// one counts.
class MapStep
{
public:
    MapStep();
    ~MapStep();
    MapStep(const MapStep &) = delete;
    MapStep &operator=(const MapStep &) = delete;

    // True while a step is under way.
    static bool isOpen();
};

// Reports the end of each outermost step that changed the map, once, with
// the map after it: undo records it there.
class MapSteps : public QObject
{
    Q_OBJECT

public:
    static MapSteps &instance();

signals:
    void ended(const TileMap &after);
};
