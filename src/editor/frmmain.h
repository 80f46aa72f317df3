#pragma once

#include "filedialog.h"

#include "map/mapmodel.h"
#include "tools/editorsurface.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class Canvas;
class PaletteTile;
class StatusLabel;
class LayerEdit;
class QCheckBox;
class QPushButton;
class frmHelp;
class frmEvent;
class frmRandom;
class frmAdvanced;

// The editor's main window: the map canvas, the tile palette, the properties
// panel, the status strip and the menu bar.
class frmMain : public QMainWindow, public EditorSurface
{
    Q_OBJECT

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // Canvas drawing; cell (c, r) covers the 23 x 23 pixels from (23c, 23r).
    void DrawTile(qint16 column, qint16 row, qint16 type) override;
    void DrawEmpty(qint16 column, qint16 row);
    void ClearCanvas();
    void RefreshCanvas() override;
    void DrawGrid();
    void NewMap();
    // Draws cell iTile as the map holds it: its tile picture, or white when empty.
    void DrawCell(qint16 iTile);

    // Paints cell iTile with a tile type and the panel's walkable flag and layer.
    void PaintCell(qint16 iTile, qint16 type) override;
    bool isClosed() const override { return m_closed; }

    // Status strip: each rewrites one label from cell iTile.
    void GetFXType(qint16 iTile);
    void GetWalkable(qint16 iTile);
    void GetLayer(qint16 iTile);
    void GetEvent(qint16 iTile);

    // Palette: select tile type k and frame it alone.
    void SelectTile(qint16 k);
    void Release();

    // Map files: the reasons of a failure are shown to the user.
    void LoadMap(const QString &Filename);
    bool SaveMap(const QString &Filename);
    // What Open Map does once a file is chosen: the map reset, then LoadMap.
    void OpenMapFile(const QString &Filename);

    // Fills the map cell by cell with the tile type *iTile holds at each step.
    void Flood(const qint16 &iTile);

    void OpenEventDialog(qint16 iIndex);

    qint16 selectedTile() const { return SelectedTile; }
    const QImage &canvasImage() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createMenus();

    void pointerMoved(Qt::MouseButtons buttons, QPointF position);
    void pointerPressed(Qt::MouseButton button);
    void pointerReleased();
    void editCursorCell(Qt::MouseButtons buttons);
    void eraseCell();

    void openMap();
    void saveMap();
    void exitProgram();
    void promptForName();
    void showHelp();
    void showAbout();
    void addEventForSelectedCell();
    void showRandomPattern();
    void showAdvancedProperties();

    Canvas *Picture1 = nullptr;
    std::array<PaletteTile *, 4> Tile{};
    QWidget *picTop = nullptr;
    StatusLabel *lblTile = nullptr;
    StatusLabel *lblSelTile = nullptr;
    StatusLabel *lblFXType = nullptr;
    StatusLabel *lblName = nullptr;
    StatusLabel *lblWalkable = nullptr;
    StatusLabel *lblLayer = nullptr;
    StatusLabel *lblEvent = nullptr;
    QCheckBox *chkWalkable = nullptr;
    LayerEdit *txtLayer = nullptr;
    QPushButton *Command1 = nullptr;
    FileDialog cm1;

    QPointer<frmHelp> m_help;
    QPointer<frmEvent> m_event;
    QPointer<frmRandom> m_random;
    QPointer<frmAdvanced> m_advanced;

    qint16 SelectedTile = 0;
    CellPosition CursorCell;
    // Set once the window has closed, so that a running fill stops at its next step.
    bool m_closed = false;
};
