#pragma once

#include <QWidget>

class StatusLabel;

// The cyan strip above the canvas: the cell under the pointer (its number,
// tile type, walkable flag, layer and event), the selected cell and the
// map's name. Each caption is rewritten from the map when asked.
class StatusStrip : public QWidget
{
    Q_OBJECT

public:
    explicit StatusStrip(QWidget *parent);

    // The captions of the cell under the pointer: its number, then each field.
    void showTile(qint16 iTile);
    void showFXType(qint16 iTile);
    void showWalkable(qint16 iTile);
    void showLayer(qint16 iTile);
    void showEventKind(qint16 iTile);

    void showSelected(qint16 iTile);

    void showName(const QString &name);

signals:
    void nameClicked();

private:
    StatusLabel *lblTile = nullptr;
    StatusLabel *lblSelTile = nullptr;
    StatusLabel *lblFXType = nullptr;
    StatusLabel *lblName = nullptr;
    StatusLabel *lblWalkable = nullptr;
    StatusLabel *lblLayer = nullptr;
    StatusLabel *lblEvent = nullptr;
};
