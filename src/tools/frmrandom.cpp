/*
 * Lays out an Include and a Walkable box per tile type and fills the map from their ticks. The box
 * array links the methods: type t owns entries 2t and 2t + 1. Generate draws a type for each cell
 * and, where it is included, sends it to the window and the map.
 */
#include "frmrandom.h"

#include "editorsurface.h"
#include "randomsource.h"
#include "toolcontrols.h"

#include "map/currentmap.h"
#include "map/mapstep.h"
#include "widgets/fonts.h"
#include "widgets/pushbutton.h"
#include "widgets/toolwindow.h"

#include <QCheckBox>
#include <QPushButton>

frmRandom::frmRandom(EditorSurface &editor)
    : m_editor(editor)
{
    MakeToolWindow(this, QStringLiteral("Random Pattern"), {110, 197});
    createControls();
}

void frmRandom::createControls()
{
    const std::array<int, 4> rowTops = {8, 56, 96, 136};
    AddSelTiles(this, rowTops);

    for (int index = 0; index < int(Options.size()); ++index) {
        const bool include = index % 2 == 0;
        auto *box = new QCheckBox(include ? QStringLiteral("Include") : QStringLiteral("Walkable"), this);
        box->setObjectName(QStringLiteral("Options%1").arg(index));
        // Index 5, the Walkable box of type 2, lands at 96 + 16 = 112.
        box->setGeometry(40, rowTops[index / 2] + (include ? 0 : 16), 57, 13);
        StyleOnBlack(box, SystemWindowColour());
        // Set before the connection below: a toggle of box 0 would otherwise reach for box 1,
        // which does not exist yet.
        box->setChecked(index != 7);
        connect(box, &QCheckBox::toggled, this, [this, index] { optionClicked(index); });
        Options[index] = box;
    }

    cmdGenerate = new PushButton(QStringLiteral("Generate"), this);
    cmdGenerate->setObjectName(QStringLiteral("cmdGenerate"));
    cmdGenerate->setGeometry(8, 176, 97, 17);
    cmdGenerate->setFont(MsSerif());
    connect(cmdGenerate, &QPushButton::clicked, this, &frmRandom::Generate);
}

// An Include box enables or greys its Walkable box; the Walkable box keeps
// its tick either way.
void frmRandom::optionClicked(int index)
{
    if (index % 2 == 0)
        Options[index + 1]->setEnabled(Options[index]->isChecked());
}

void frmRandom::Generate()
{
    const MapStep step;
    RandomSource &random = RandomSource::shared();
    for (qint16 i = 0; i < CellCount; ++i) {
        // The draw stays below 1, so truncation gives 0 to 3: 0.74 becomes 2.96, then 2.
        const qint16 t = qint16(4 * random.nextUniform());
        // The number is spent even when the type is excluded, so ticks never shift later draws.
        if (Options[2 * t]->isChecked()) {
            const CellPosition cell = TilePosition(i);
            m_editor.DrawTile(cell.column, cell.row, t);
            SetTileAndWalkable(i, t, Options[2 * t + 1]->isChecked() ? 1 : 0);
        }
        m_editor.RefreshCanvas();
    }
}
