/*
 * Scans the objects of every layer for the highest id; without objects the answer is 1.
 */
#include "tileddocument.h"

int NextObjectId(const TiledDocument &document)
{
    int next = 1;
    for (const TiledLayer &layer : document.layers) {
        for (const TiledObject &object : layer.objects)
            next = qMax(next, object.id + 1);
    }
    return next;
}
