/*
 * Creates four framed tile pictures, owned by the parent widget.
 */
#include "toolcontrols.h"

#include "render/tiles.h"
#include "widgets/palettetile.h"

void AddSelTiles(QWidget *parent, const std::array<int, 4> &rowTops)
{
    constexpr std::array<qint16, 4> typeShown = {1, 0, 2, 3};
    for (int k = 0; k < 4; ++k) {
        const qint16 type = typeShown[k];
        auto *box = new PaletteTile(TilePicture(type), parent);
        box->setObjectName(QStringLiteral("SelTile%1").arg(k));
        box->setBorder(true);
        // The row follows the type, not the index: box 0 shows type 1 and sits at rowTops[1].
        box->move(8, rowTops[type]);
        box->setAccessibleName(TileName(type));
    }
}
