#pragma once

#include <QWidget>

#include <array>

class LayerEdit;
class QCheckBox;
class QPushButton;
class QRadioButton;
struct MapCell;

// The Advanced Properties dialog: changes the walkable flag or the layer of
// every painted cell of the chosen tile types, without touching the tiles.
class frmAdvanced : public QWidget
{
    Q_OBJECT

public:
    frmAdvanced();

    // Applies the selected action to every cell whose type is included.
    // Writes the map only; nothing is drawn. One step.
    void Execute();

private:
    void createControls();
    bool included(qint16 type) const;
    void apply(qint16 iTile) const;

    // The Include box of tile type t.
    std::array<QCheckBox *, 4> Options{};
    QRadioButton *Option1 = nullptr;
    QRadioButton *Option2 = nullptr;
    QRadioButton *Option3 = nullptr;
    LayerEdit *txtLayer = nullptr;
    QPushButton *cmdExecute = nullptr;
};
