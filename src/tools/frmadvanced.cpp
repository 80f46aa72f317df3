#include "frmadvanced.h"

#include "toolcontrols.h"

#include "map/currentmap.h"
#include "map/mapstep.h"
#include "widgets/fonts.h"
#include "widgets/layeredit.h"
#include "widgets/optiongroup.h"
#include "widgets/pushbutton.h"
#include "widgets/toolwindow.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

#include <optional>

namespace {

// The layer in the box, when it holds one; an emptied box gives none.
std::optional<qint16> typedLayer(const QString &text)
{
    bool ok = false;
    const int layer = text.toInt(&ok);
    if (!ok || layer < 1 || layer > 9)
        return std::nullopt;
    return qint16(layer);
}

} // namespace

frmAdvanced::frmAdvanced()
{
    MakeToolWindow(this, QStringLiteral("Advanced Properties"), {110, 221});
    createControls();
}

void frmAdvanced::createControls()
{
    AddSelTiles(this, {8, 40, 72, 104});

    for (int t = 0; t < int(Options.size()); ++t) {
        Options[t] = new QCheckBox(QStringLiteral("Include"), this);
        Options[t]->setObjectName(QStringLiteral("Options%1").arg(t));
        Options[t]->setGeometry(40, 8 + 32 * t, 57, 13);
        StyleOnBlack(Options[t], Qt::white);
    }

    auto option = [this](const char *name, const QString &caption, int top) {
        auto *button = new QRadioButton(caption, this);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(8, top, 97, 13);
        StyleOnBlack(button, SystemWindowColour());
        return button;
    };
    Option1 = option("Option1", QStringLiteral("Make UnWalkable"), 136);
    Option2 = option("Option2", QStringLiteral("Make Walkable"), 152);
    Option3 = option("Option3", QStringLiteral("Change Layer to"), 168);
    Option1->setChecked(true);
    TabToSelectedOption({Option1, Option2, Option3});

    txtLayer = new LayerEdit(this);
    txtLayer->setObjectName(QStringLiteral("txtLayer"));
    txtLayer->setGeometry(8, 184, 97, 13);
    txtLayer->setFont(MsSerif());
    txtLayer->setText(QStringLiteral("1"));
    // The option above says what the box is for; screen readers hear it by name.
    txtLayer->setAccessibleName(QStringLiteral("Layer"));

    cmdExecute = new PushButton(QStringLiteral("Execute"), this);
    cmdExecute->setObjectName(QStringLiteral("cmdExecute"));
    cmdExecute->setGeometry(8, 200, 97, 17);
    cmdExecute->setFont(MsSerif());
    connect(cmdExecute, &QPushButton::clicked, this, &frmAdvanced::Execute);
}

void frmAdvanced::Execute()
{
    const MapStep step;
    for (qint16 i = 0; i < CellCount; ++i) {
        if (included(Map[i].FXType))
            apply(i);
    }
}

// Empty cells, and any type a map file may hold beyond the four tiles, have
// no Include box and are passed over.
bool frmAdvanced::included(qint16 type) const
{
    return type >= 0 && type < qint16(Options.size()) && Options[type]->isChecked();
}

// The layer box is read for each changed cell; an emptied box changes nothing.
void frmAdvanced::apply(qint16 iTile) const
{
    if (Option1->isChecked())
        SetWalkable(iTile, 0);
    else if (Option2->isChecked())
        SetWalkable(iTile, 1);
    else if (const std::optional<qint16> layer = typedLayer(txtLayer->text()))
        SetLayer(iTile, *layer);
}
