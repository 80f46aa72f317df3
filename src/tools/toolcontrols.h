#pragma once

#include <array>

class QWidget;

// Adds the picture boxes SelTile(0) to SelTile(3) of the bulk-tool dialogs at
// the left edge: framed palette tiles that only show their picture, tile type
// t on the row whose top is rowTops[t]. The first two indexes are crossed:
// SelTile(1) shows type 0 and SelTile(0) shows type 1.
void AddSelTiles(QWidget *parent, const std::array<int, 4> &rowTops);
