#include "frmmain.h"

#include "canvas.h"
#include "credits.h"
#include "edithistory.h"
#include "historystart.h"
#include "mapmessages.h"
#include "messagebox.h"
#include "replacequestion.h"
#include "statusstrip.h"
#include "windowtitle.h"

#include "events/frmevent.h"
#include "map/currentmap.h"
#include "map/mapread.h"
#include "map/mapwrite.h"
#include "map/mapstep.h"
#include "render/tiles.h"
#include "tools/flood.h"
#include "widgets/editoricon.h"
#include "widgets/fonts.h"
#include "widgets/layeredit.h"
#include "widgets/palettetile.h"
#include "widgets/pushbutton.h"
#include "widgets/statuslabel.h"
#include "widgets/toolwindow.h"

#include <QApplication>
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
    m_pointer = new PointerEditing(*this, SelectedTile, *Picture1, *picTop, this);
    new MenuCommands(*menuBar(), *this, *picTop, cm1);
    // The window's layout gives the menu bar its height for the window's
    // width, which the style can make taller than the bar's size hint.
    resize(ClientSize.width(), menuBar()->heightForWidth(ClientSize.width()) + ClientSize.height());
    NewMap();
    DrawGrid();
    // The history starts from the map at start, which no step can undo.
    m_history = new EditHistory(*this);
    connect(m_history, &EditHistory::mapReplaced, this, &frmMain::ShowWholeMap);
}

frmMain::~frmMain()
{
    delete m_event;
}

// Every control keeps the position and size it is given here, whatever the
// window's size: a larger window shows empty client area, a smaller one
// clips the controls.
void frmMain::createControls()
{
    auto *client = new QWidget(this);
    setCentralWidget(client);
    picTop = new StatusStrip(client);

    // Made after the status strip, so that its top border lies over the strip's last row.
    Picture1 = new Canvas(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(0, 16);
    Picture1->setAccessibleName(QStringLiteral("Map canvas"));
    Picture1->setAccessibleDescription(
        QStringLiteral("18 by 16 cells. The left button paints the selected tile, the right button erases; "
                       "a double-click gives the cell an event."));

    createPalette(client);
    createProperties(client);
}

void frmMain::createPalette(QWidget *client)
{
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

    Command1 = new PushButton(QStringLiteral("Flood"), client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(424, 96, 57, 17);
    connect(Command1, &QPushButton::clicked, this, [this] { Flood(SelectedTile); });
}

void frmMain::createProperties(QWidget *client)
{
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
    txtLayer->setAccessibleName(QStringLiteral("Layer"));
}

UndoHistory &frmMain::undoHistory()
{
    return m_history->history();
}

HistoryKeeper *frmMain::keepHistoryIn(const QString &folder)
{
    return KeepHistoryOnceShown(*this, m_history->history(), folder);
}

// Everything is drawn into the canvas image; the canvas shows it at the next
// paint, or at once through RefreshCanvas.
void frmMain::DrawTile(qint16 column, qint16 row, qint16 type)
{
    if (IsTileType(type))
        Picture1->drawPicture({column, row}, TilePicture(type));
}

void frmMain::DrawEmpty(qint16 column, qint16 row)
{
    Picture1->fillWhite({column, row});
}

void frmMain::ClearCanvas()
{
    Picture1->clear(palette().color(QPalette::Base));
}

void frmMain::RefreshCanvas()
{
    Picture1->repaint();
}

// One pass per pair of lines, each after a yield, so the window keeps
// answering while the grid is redrawn.
void frmMain::DrawGrid()
{
    Picture1->drawGrid([] { QCoreApplication::processEvents(); });
}

void frmMain::NewMap()
{
    ClearCanvas();
    ResetMap();
    DrawGrid();
}

// The renderer's own cell drawing, so that the canvas and the map's picture
// agree on every tile type, also one that no tile has.
void frmMain::DrawCell(qint16 iTile)
{
    Picture1->drawCell(TilePosition(iTile), Map[iTile].FXType);
}

// The canvas as Open Map leaves it: the grid on a cleared canvas, then every
// cell over it. The grid is drawn without yielding: nothing may draw into a
// map half shown.
void frmMain::ShowWholeMap()
{
    ClearCanvas();
    Picture1->drawGrid([] {});
    for (qint16 i = 0; i < CellCount; ++i)
        DrawCell(i);
    SetPlainWindowTitle(this, MapWindowTitle(MapName));
    picTop->showName(MapName);
    m_pointer->showCursorCell();
}

void frmMain::PaintCell(qint16 iTile, qint16 type)
{
    const CellPosition cell = TilePosition(iTile);
    DrawTile(cell.column, cell.row, type);
    SetCell(iTile, type, chkWalkable->isChecked() ? 1 : 0, PaintLayer(txtLayer->text()));
}

void frmMain::EmptyCell(qint16 iTile)
{
    const CellPosition cell = TilePosition(iTile);
    DrawEmpty(cell.column, cell.row);
    EraseCell(iTile);
    DrawGrid();
}

qint16 frmMain::SelectedCell() const
{
    return m_pointer->selectedCell();
}

void frmMain::GetFXType(qint16 iTile)
{
    picTop->showFXType(iTile);
}

void frmMain::GetWalkable(qint16 iTile)
{
    picTop->showWalkable(iTile);
}

void frmMain::GetLayer(qint16 iTile)
{
    picTop->showLayer(iTile);
}

void frmMain::GetEvent(qint16 iTile)
{
    picTop->showEventKind(iTile);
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

// Reads into a copy of the map, which NewMap has reset: what was read takes
// its place, and the cells read are drawn before a failure is shown.
void frmMain::LoadMap(const QString &Filename)
{
    TileMap read = CurrentMap();
    const MapResult result = ReadMapFile(Filename, read);
    m_mapFiles.remember(Filename);
    ReplaceMap(read);
    for (qint16 i = 0; i < result.cellsRead; ++i)
        DrawCell(i);
    if (!result.ok()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), ReadFailureText(result));
        return;
    }
    SetPlainWindowTitle(this, MapWindowTitle(MapName));
    picTop->showName(MapName);
}

bool frmMain::SaveMap(const QString &Filename)
{
    if (!askReplacingChanged(this, Filename).value_or(true))
        return false;
    const MapResult result = WriteMapFile(Filename, CurrentMap());
    if (!result.ok()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), SaveFailureText(result));
        return false;
    }
    m_mapFiles.remember(Filename);
    return true;
}

std::optional<bool> frmMain::askReplacingChanged(QWidget *asker, const QString &fileName)
{
    const std::optional<QDateTime> changed = m_mapFiles.changedSince(fileName);
    if (!changed)
        return std::nullopt;
    const bool replace = ConfirmReplacingChanged(asker, fileName, *changed);
    if (replace)
        m_mapFiles.remember(fileName);
    return replace;
}

void frmMain::OpenMapFile(const QString &Filename)
{
    cm1.FileName = Filename;
    const MapStep step;
    NewMap();
    LoadMap(Filename);
}

void frmMain::Flood(const qint16 &iTile)
{
    const MapStep step;
    FloodFill(*this, iTile);
}

// A cell without event leaves the dialog's kind and texts as they are; a text
// of unrecognised kind leaves the dialog alone altogether.
void frmMain::OpenEventDialog(qint16 iIndex)
{
    const QString &event = Map[iIndex].Event;
    const EventForm kind = EventKind(event);
    if (kind == EventForm::Unrecognised)
        return;
    if (!m_event) {
        m_event = new frmEvent;
        connect(m_event, &frmEvent::eventRefused, this, [this](const QString &reason) {
            ShowMessageBox(m_event, QMessageBox::Critical, QStringLiteral("Error"), reason);
        });
    }
    m_event->SetTile(iIndex);
    if (kind != EventForm::None)
        m_event->SetEvent(kind, EventPayload(event));
    ShowToolWindow(m_event);
}

void frmMain::exitProgram()
{
    m_closed = true;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMain::closeEvent(QCloseEvent *event)
{
    m_closed = true;
    QMainWindow::closeEvent(event);
}
