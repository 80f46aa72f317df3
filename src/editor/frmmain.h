#pragma once

#include "filedialog.h"
#include "knownversions.h"
#include "menucommands.h"
#include "pointerediting.h"

#include "map/mapmodel.h"

#include <QMainWindow>
#include <QPointer>

#include <array>

class Canvas;
class EditHistory;
class HistoryKeeper;
class UndoHistory;
class PaletteTile;
class StatusStrip;
class LayerEdit;
class QCheckBox;
class QPushButton;
class frmEvent;

// The editor's main window: the map canvas, the tile palette, the properties
// panel, the status strip and the menu bar. Its operations are the editor's
// design; each is short and hands the work to the canvas, the status strip,
// the map's operations or the file format. The helpers that edit with the
// pointer, run the menus and draw the bulk tools see only the operations
// they call.
class frmMain : public QMainWindow, public PointerTarget, public MapCommands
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
    void NewMap() override;
    // Draws cell iTile as the map holds it: its tile picture, or white when empty.
    void DrawCell(qint16 iTile);
    // Shows a map that replaced the one shown as Open Map shows it: the
    // canvas, the title and the name label; the cursor cell's labels too.
    void ShowWholeMap();

    // Paints cell iTile with a tile type and the panel's walkable flag and
    // layer; EmptyCell empties it as the right button does.
    void PaintCell(qint16 iTile, qint16 type) override;
    void EmptyCell(qint16 iTile) override;
    bool isClosed() const override { return m_closed; }

    // Status strip: each rewrites one caption from cell iTile.
    void GetFXType(qint16 iTile) override;
    void GetWalkable(qint16 iTile) override;
    void GetLayer(qint16 iTile) override;
    void GetEvent(qint16 iTile) override;

    // Palette: select tile type k and frame it alone.
    void SelectTile(qint16 k);
    // Takes the frame off every palette tile.
    void Release();

    // Map files: the reasons of a failure are shown to the user. SaveMap
    // replaces a file that another program changed since this editor read or
    // wrote it only when the user says so (see askReplacingChanged).
    void LoadMap(const QString &Filename);
    bool SaveMap(const QString &Filename) override;
    // Asks, when fileName is a map file that this editor read or wrote and
    // another program changed since, whether to replace it; a Yes makes the
    // version on disk a known one. Nothing when there is nothing to ask.
    std::optional<bool> askReplacingChanged(QWidget *asker, const QString &fileName) override;
    // What Open Map does once a file is chosen, as one step: the map reset,
    // then LoadMap; the file dialog offers the file again.
    void OpenMapFile(const QString &Filename) override;

    // Fills the map cell by cell; one step, with whatever changes the map in
    // its yields. The tile is taken by reference, as the design has it, and
    // read afresh at every cell: a tile selected while the fill yields paints
    // the cells not yet filled.
    void Flood(const qint16 &iTile);

    void OpenEventDialog(qint16 iIndex) override;
    qint16 SelectedCell() const override;

    // Ends the program at once: every window closes, nothing is asked, and a
    // fill that is running stops at its next step.
    void exitProgram() override;

    // The states of the map for undo and redo.
    UndoHistory &undoHistory();
    // Keeps them in the history store of folder between runs, from once the
    // window has been shown (historystart.h).
    HistoryKeeper *keepHistoryIn(const QString &folder);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void createPalette(QWidget *client);
    void createProperties(QWidget *client);

    Canvas *Picture1 = nullptr;
    std::array<PaletteTile *, 4> Tile{};
    StatusStrip *picTop = nullptr;
    QCheckBox *chkWalkable = nullptr;
    LayerEdit *txtLayer = nullptr;
    QPushButton *Command1 = nullptr;
    FileDialog cm1;
    KnownVersions m_mapFiles;
    PointerEditing *m_pointer = nullptr;
    EditHistory *m_history = nullptr;

    QPointer<frmEvent> m_event;

    qint16 SelectedTile = 0;
    // Set once the window has closed, so that a running fill stops at its next step.
    bool m_closed = false;
};
