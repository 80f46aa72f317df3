/*
 * Lays out the row of captions that describe the map and its cells, and rewrites them one at a
 * time on request. The functions for type, walkable flag, layer and event look the cell up in the
 * current map, while the cell numbers and the map name are shown as the caller passes them.
 * Nothing here watches the map, so whoever changes a cell or the name has to call the matching
 * function again. A click on the name is passed on as a signal, and the strip itself changes
 * nothing in the map.
 */
#include "statusstrip.h"

#include "map/currentmap.h"
#include "widgets/accessiblerole.h"
#include "widgets/statuslabel.h"

StatusStrip::StatusStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picTop"));
    setGeometry(0, 0, 531, 17);
    // Without this a child widget does not paint its own background, and the cyan set below would
    // not show.
    setAutoFillBackground(true);
    QPalette cyan = palette();
    cyan.setColor(QPalette::Window, QColor(0, 255, 255));
    setPalette(cyan);
    SetAccessibleRole(this, QAccessible::StatusBar);
    setAccessibleName(QStringLiteral("Status strip"));

    // The strip is the parent of each label and so deletes it. The captions given below stand
    // until the first matching show call.
    auto label = [this](const char *name, const QString &caption, QRect geometry) {
        auto *created = new StatusLabel(caption, geometry, this);
        created->setObjectName(QLatin1String(name));
        return created;
    };
    lblTile = label("lblTile", QStringLiteral("Tile: 0"), {0, 0, 23, 11});
    lblSelTile = label("lblSelTile", QStringLiteral("Selected Tile: 0"), {48, 0, 60, 11});
    lblFXType = label("lblFXType", QStringLiteral("FXType: 5"), {128, 0, 42, 11});
    lblName = label("lblName", QStringLiteral("Name: Noname"), {184, 0, 64, 11});
    lblWalkable = label("lblWalkable", QStringLiteral("Walkable: No"), {264, 0, 52, 11});
    lblLayer = label("lblLayer", QStringLiteral("Layer: 1/9"), {336, 0, 40, 11});
    lblEvent = label("lblEvent", QStringLiteral("Event: None"), {392, 0, 50, 11});
    // The strip only forwards the click; MenuCommands answers nameClicked with its prompt for a
    // new name.
    connect(lblName, &StatusLabel::clicked, this, &StatusStrip::nameClicked);

    // A label's accessible name is its caption, read again whenever it changes;
    // the description says what the caption tells.
    lblTile->setAccessibleDescription(QStringLiteral("Number of the cell under the pointer"));
    lblSelTile->setAccessibleDescription(QStringLiteral("Number of the selected cell"));
    lblFXType->setAccessibleDescription(QStringLiteral("Tile type of the cell under the pointer"));
    lblName->setAccessibleDescription(QStringLiteral("Name of the map; click to change it"));
    lblWalkable->setAccessibleDescription(QStringLiteral("Walkable flag of the cell under the pointer"));
    lblLayer->setAccessibleDescription(QStringLiteral("Layer of the cell under the pointer"));
    lblEvent->setAccessibleDescription(QStringLiteral("Event of the cell under the pointer"));
}

void StatusStrip::showTile(qint16 iTile)
{
    lblTile->setCaption(QStringLiteral("Tile: %1").arg(iTile));
}

void StatusStrip::showFXType(qint16 iTile)
{
    // iTile indexes the map directly, here and in the functions below, so callers must pass the
    // number of an existing cell.
    lblFXType->setCaption(QStringLiteral("FXType: %1").arg(Map[iTile].FXType));
}

void StatusStrip::showWalkable(qint16 iTile)
{
    // Only the value 1 reads as Yes; 0 and any other number read as No.
    lblWalkable->setCaption(Map[iTile].Walkable == 1 ? QStringLiteral("Walkable: Yes") : QStringLiteral("Walkable: No"));
}

void StatusStrip::showLayer(qint16 iTile)
{
    // The stored layer is shown as it is, so a cell on layer 3 gives "Layer: 3/9".
    lblLayer->setCaption(QStringLiteral("Layer: %1/9").arg(Map[iTile].Layer));
}

// An event of no known kind leaves the caption as it was.
void StatusStrip::showEventKind(qint16 iTile)
{
    // The caption names only the kind of event, not its contents, so two different messages both
    // show "Event: MSG".
    switch (EventKind(Map[iTile].Event)) {
    case EventForm::None:
        lblEvent->setCaption(QStringLiteral("Event: None"));
        break;
    case EventForm::Message:
        lblEvent->setCaption(QStringLiteral("Event: MSG"));
        break;
    case EventForm::Warp:
        lblEvent->setCaption(QStringLiteral("Event: WARP"));
        break;
    case EventForm::Damage:
        lblEvent->setCaption(QStringLiteral("Event: Damage Point"));
        break;
    case EventForm::Unrecognised:
        break;
    }
}

// Called by PointerEditing on a release, not on a move, so this number stays while the pointer
// wanders over other cells.
void StatusStrip::showSelected(qint16 iTile)
{
    lblSelTile->setCaption(QStringLiteral("Selceted Tile: %1").arg(iTile));
}

// The name comes from the caller and is not read from the map, so it should be passed after the
// map has taken it, as promptForName does.
void StatusStrip::showName(const QString &name)
{
    lblName->setCaption(QStringLiteral("Name: ") + name);
}
