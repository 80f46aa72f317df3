#pragma once

#include <QLineEdit>

// A one-character layer box that holds a digit from 1 to 9 or nothing.
// Typed keys pass the layer key filter; pasted or dropped text must also
// leave a single digit from 1 to 9, or it is refused. The undo and redo keys
// are the map's: the box has no text history worth going back through.
class LayerEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LayerEdit(QWidget *parent = nullptr);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

// True for the characters the layer key filter lets through: backspace and 1 to 9.
bool LayerKeyAccepted(QChar typed);

// The layer a painted or filled cell gets: the digit in the box, or 1 when it is empty.
qint16 PaintLayer(const QString &layerText);
