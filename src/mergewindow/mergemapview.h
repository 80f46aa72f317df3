#pragma once

#include "mergesession.h"

#include <QWidget>

#include <optional>

// One map of the merge window: the result, drawn as the editor draws a map
// at its cell size, or base, ours or theirs, smaller. Every conflicting cell
// is outlined on each, unsettled ones in a colour no tile holds, settled
// ones in green, numbered on the result, and marked with the values of the
// fields that differ (render/cellmarks.h); on the result, a cell that merged
// without conflict from one side wears that side's colour in a corner.
// Clicking a cell, or the arrow keys, choose it.
class MergeMapView : public QWidget
{
    Q_OBJECT

public:
    // side none: the result.
    MergeMapView(const MergeSession &session, std::optional<MergeSide> side, int cellSize, QWidget *parent);

    void setSelected(qint16 cell);
    qint16 selected() const { return m_selected; }

signals:
    void cellChosen(qint16 cell);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QRect cellRect(qint16 cell) const;
    void drawConflicts(QPainter &painter, const TileMap &map) const;
    void drawSideCorners(QPainter &painter) const;

    const MergeSession &m_session;
    std::optional<MergeSide> m_side;
    int m_cellSize;
    qint16 m_selected = 0;
};
