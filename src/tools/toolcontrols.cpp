#include "toolcontrols.h"

#include "editor/fonts.h"
#include "editor/tilepictures.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QPainter>

TileBox::TileBox(qint16 type, QWidget *parent)
    : QWidget(parent), m_type(type)
{
    setFixedSize(25, 25);
}

void TileBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), SystemWindowColour());
    painter.drawImage(1, 1, TilePicture(m_type));
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

std::array<TileBox *, 4> MakeSelTiles(QWidget *parent, const std::array<int, 4> &rowTops)
{
    constexpr std::array<qint16, 4> typeShown = {1, 0, 2, 3};
    std::array<TileBox *, 4> boxes{};
    for (int k = 0; k < 4; ++k) {
        const qint16 type = typeShown[k];
        boxes[k] = new TileBox(type, parent);
        boxes[k]->setObjectName(QStringLiteral("SelTile%1").arg(k));
        boxes[k]->move(8, rowTops[type]);
    }
    return boxes;
}

QColor SystemWindowColour()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

void StyleOnBlack(QAbstractButton *button, const QColor &caption)
{
    button->setFont(MsSerif());
    // Buttons fill with the button colour unless told to use the window's.
    button->setBackgroundRole(QPalette::Window);
    button->setAutoFillBackground(true);
    QPalette colours = button->palette();
    colours.setColor(QPalette::Window, Qt::black);
    // The disabled group keeps its own text colour, so a disabled box is greyed.
    colours.setColor(QPalette::Active, QPalette::WindowText, caption);
    colours.setColor(QPalette::Inactive, QPalette::WindowText, caption);
    button->setPalette(colours);
}
