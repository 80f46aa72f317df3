#pragma once

#include <QWidget>

#include <array>

class EditorSurface;
class QCheckBox;
class QPushButton;

// The Random Pattern dialog: paints every cell with a randomly drawn tile
// type, where the user has included that type.
class frmRandom : public QWidget
{
    Q_OBJECT

public:
    explicit frmRandom(EditorSurface &editor);

    // One draw per cell, row by row; a cell whose drawn type is not included
    // keeps everything it had. Runs to its end without yielding; one step.
    void Generate();

private:
    void createControls();
    void optionClicked(int index);

    EditorSurface &m_editor;
    // Include box of tile type t at 2t, its Walkable box at 2t + 1.
    std::array<QCheckBox *, 8> Options{};
    QPushButton *cmdGenerate = nullptr;
};
