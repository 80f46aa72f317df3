#pragma once

#include <QImage>
#include <QWidget>

// One 25 x 25 palette box showing a tile picture in its top-left corner; a
// one-pixel border around the picture marks the selected tile.
class PaletteTile : public QWidget
{
    Q_OBJECT

public:
    PaletteTile(const QImage &picture, QWidget *parent = nullptr);

    const QImage &image() const { return m_picture; }
    bool hasBorder() const { return m_border; }
    void setBorder(bool border);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QImage m_picture;
    bool m_border = false;
};
