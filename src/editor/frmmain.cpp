#include "frmmain.h"

#include "canvas.h"
#include "credits.h"
#include "frmhelp.h"

#include "events/frmevent.h"
#include "map/mapmodel.h"
#include "render/tiles.h"
#include "tools/flood.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"
#include "widgets/editoricon.h"
#include "widgets/fonts.h"
#include "widgets/layeredit.h"
#include "widgets/palettetile.h"
#include "widgets/statuslabel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QMenuBar>
#include <QPushButton>

namespace {

constexpr QSize ClientSize(531, 386);

} // namespace

frmMain::frmMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(Credits::Product + QStringLiteral(" by ") + Credits::Authors);
    setWindowIcon(EditorIcon());
    createControls();
    createMenus();
    resize(ClientSize.width(), menuBar()->sizeHint().height() + ClientSize.height());

    NewMap();
    DrawGrid();
}

// The secondary windows have no owner; they go with the main window.
frmMain::~frmMain()
{
    delete m_help;
    delete m_event;
    delete m_random;
    delete m_advanced;
}

void frmMain::createControls()
{
    // Every control keeps the position and size it is given here, whatever the
    // window's size: a larger window shows empty client area, a smaller one
    // clips the controls.
    auto *client = new QWidget(this);
    setCentralWidget(client);

    picTop = new QWidget(client);
    picTop->setObjectName(QStringLiteral("picTop"));
    picTop->setGeometry(0, 0, 531, 17);
    picTop->setAutoFillBackground(true);
    QPalette cyan = picTop->palette();
    cyan.setColor(QPalette::Window, QColor(0, 255, 255));
    picTop->setPalette(cyan);
    picTop->setAccessibleName(QStringLiteral("Status strip"));

    // Made after the status strip, so that its top border lies over the strip's last row.
    Picture1 = new Canvas(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(0, 16);
    Picture1->setAccessibleName(QStringLiteral("Map canvas"));
    Picture1->setAccessibleDescription(
        QStringLiteral("18 by 16 cells. The left button paints the selected tile, the right button erases; "
                       "a double-click gives the cell an event."));
    connect(Picture1, &Canvas::pointerMoved, this, &frmMain::pointerMoved);
    connect(Picture1, &Canvas::pointerPressed, this, &frmMain::pointerPressed);
    connect(Picture1, &Canvas::pointerReleased, this, &frmMain::pointerReleased);
    connect(Picture1, &Canvas::doubleClicked, this,
            [this] { OpenEventDialog(GetTile(CursorCell.column, CursorCell.row)); });

    auto label = [this](const char *name, const QString &caption, QRect geometry) {
        auto *created = new StatusLabel(caption, geometry, picTop);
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
    connect(lblName, &StatusLabel::clicked, this, &frmMain::promptForName);
    // A label's accessible name is its caption, read again whenever it changes;
    // the description says what the caption tells.
    lblTile->setAccessibleDescription(QStringLiteral("Number of the cell under the pointer"));
    lblSelTile->setAccessibleDescription(QStringLiteral("Number of the selected cell"));
    lblFXType->setAccessibleDescription(QStringLiteral("Tile type of the cell under the pointer"));
    lblName->setAccessibleDescription(QStringLiteral("Name of the map; click to change it"));
    lblWalkable->setAccessibleDescription(QStringLiteral("Walkable flag of the cell under the pointer"));
    lblLayer->setAccessibleDescription(QStringLiteral("Layer of the cell under the pointer"));
    lblEvent->setAccessibleDescription(QStringLiteral("Event of the cell under the pointer"));

    const QPoint palettePlaces[] = {{424, 32}, {456, 32}, {424, 64}, {456, 64}};
    for (qint16 k = 0; k < 4; ++k) {
        Tile[k] = new PaletteTile(TilePicture(k), client);
        Tile[k]->setObjectName(QStringLiteral("Tile%1").arg(k));
        Tile[k]->move(palettePlaces[k]);
        Tile[k]->setAccessibleName(TileName(k));
        Tile[k]->setAccessibleDescription(QStringLiteral("Palette tile; the framed one paints"));
        connect(Tile[k], &PaletteTile::clicked, this, [this, k] { SelectTile(k); });
    }
    Tile[0]->setBorder(true);

    Command1 = new QPushButton(QStringLiteral("Flood"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(424, 96, 57, 17);
    connect(Command1, &QPushButton::clicked, this, [this] { Flood(SelectedTile); });

    auto *Frame1 = new QGroupBox(QStringLiteral("Properties"), client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(424, 120, 97, 65);
    Frame1->setFont(SmallFonts());

    chkWalkable = new QCheckBox(QStringLiteral("Walkable"), Frame1);
    chkWalkable->setObjectName(QStringLiteral("chkWalkable"));
    chkWalkable->setGeometry(8, 16, 57, 13);
    chkWalkable->setFont(SmallFonts());
    // The box is narrow: a tighter gap keeps the whole caption in view.
    chkWalkable->setStyleSheet(QStringLiteral("QCheckBox { spacing: 2px; }"));

    auto *lblLayerr = new StatusLabel(QStringLiteral("Layer:"), {8, 40, 25, 11}, Frame1);
    lblLayerr->setObjectName(QStringLiteral("lblLayerr"));

    txtLayer = new LayerEdit(Frame1);
    txtLayer->setObjectName(QStringLiteral("txtLayer"));
    txtLayer->setGeometry(48, 36, 41, 19);
    txtLayer->setFont(SmallFonts(true));
    txtLayer->setText(QStringLiteral("1"));
}

const QImage &frmMain::canvasImage() const
{
    return Picture1->image();
}

void frmMain::SelectTile(qint16 k)
{
    SelectedTile = k;
    Release();
    Tile[k]->setBorder(true);
}

void frmMain::Release()
{
    for (PaletteTile *tile : Tile)
        tile->setBorder(false);
}

void frmMain::Flood(const qint16 &iTile)
{
    FloodFill(*this, iTile);
}

void frmMain::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    QMainWindow::closeEvent(event);
}
