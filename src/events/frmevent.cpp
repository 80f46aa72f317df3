#include "frmevent.h"

#include "eventtextbox.h"

#include "map/currentmap.h"
#include "map/mapsize.h"
#include "map/mapstep.h"
#include "widgets/fonts.h"
#include "widgets/optiongroup.h"
#include "widgets/pushbutton.h"
#include "widgets/statuslabel.h"
#include "widgets/toolwindow.h"

#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// One row per kind, in the order message, warp, damage. Texts are in the
// event's own form, with a CR LF pair for each line break.
struct KindDesign
{
    const char *option;
    int optionTop;
    const char *caption;
    const char *box;
    QRect boxGeometry;
    const char *initialText;
    const char *prefix;
};

const std::array<KindDesign, 3> Kinds{{
    {"Option1", 24, "Message Event", "txtMsg", {8, 40, 89, 49}, "[Message goes here]\r\n", "MSG="},
    {"Option2", 96, "Warp Event", "txtWarp", {8, 112, 89, 33}, "[Script goes here]\r\n", "WARP="},
    {"Option3", 152, "Damage Event", "txtDamage", {8, 168, 89, 33}, "[Amount of \r\ndamage goes \r\nhere]\r\n",
     "DAMAGE="},
}};

int kindIndex(EventForm kind)
{
    return int(kind) - int(EventForm::Message);
}

} // namespace

frmEvent::frmEvent()
{
    MakeToolWindow(this, QStringLiteral("Add Event"), {103, 228});

    lblTile = new StatusLabel(QStringLiteral("Tile: 0"), {8, 8, 23, 11}, this);
    lblTile->setObjectName(QStringLiteral("lblTile"));
    QPalette white = lblTile->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    lblTile->setPalette(white);

    for (size_t k = 0; k < Kinds.size(); ++k) {
        const KindDesign &design = Kinds[k];

        Option[k] = new QRadioButton(QLatin1String(design.caption), this);
        Option[k]->setObjectName(QLatin1String(design.option));
        // Two pixels wider than the window, clipped at its edge.
        Option[k]->setGeometry(8, design.optionTop, 97, 13);
        StyleOnBlack(Option[k], SystemWindowColour());
        connect(Option[k], &QRadioButton::toggled, this, &frmEvent::enableSelectedBox);

        boxes[k] = new EventTextBox(this);
        boxes[k]->setObjectName(QLatin1String(design.box));
        boxes[k]->setGeometry(design.boxGeometry);
        boxes[k]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        boxes[k]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        boxes[k]->setTabChangesFocus(true);
        boxes[k]->setEventText(QLatin1String(design.initialText));
        // Named by their option buttons, which screen readers do not read as labels.
        boxes[k]->setAccessibleName(QLatin1String(design.caption));
        boxes[k]->verticalScrollBar()->setAccessibleName(QLatin1String(design.caption) + QLatin1String(" scroll bar"));
    }

    // Not a default button, so that Enter in a text box starts a new line.
    cmdAdd = new PushButton(QStringLiteral("Add Event"), this);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd->setGeometry(8, 208, 89, 17);
    cmdAdd->setFont(MsSerif());
    cmdAdd->setAutoDefault(false);
    connect(cmdAdd, &QPushButton::clicked, this, &frmEvent::addEvent);

    // Tab runs from the bottom up.
    const std::array<QWidget *, 7> tabOrder{cmdAdd, boxes[2], Option[2], boxes[1], Option[1], boxes[0], Option[0]};
    for (size_t k = 1; k < tabOrder.size(); ++k)
        setTabOrder(tabOrder[k - 1], tabOrder[k]);

    Option[0]->setChecked(true);
    TabToSelectedOption({Option[0], Option[1], Option[2]});
    cmdAdd->setFocus();
}

void frmEvent::SetTile(qint16 i)
{
    lblTile->setCaption(QStringLiteral("Tile: %1").arg(i));
    iIndex = i;
}

void frmEvent::SetEvent(EventForm kind, const QString &payload)
{
    const int k = kindIndex(kind);
    Option[k]->setChecked(true);
    boxes[k]->setEventText(payload);
}

void frmEvent::enableSelectedBox()
{
    for (size_t k = 0; k < boxes.size(); ++k)
        boxes[k]->setEnabled(Option[k]->isChecked());
}

// An event that would make the map too large for its file is refused before
// it is stored: a map the editor cannot save would be lost at Save.
void frmEvent::addEvent()
{
    const MapStep step;
    for (size_t k = 0; k < Kinds.size(); ++k) {
        if (!Option[k]->isChecked())
            continue;
        const QString event = QLatin1String(Kinds[k].prefix) + boxes[k]->eventText();
        if (const qint64 size = MapFileSizeWithEvent(CurrentMap(), iIndex, event); size > LargestMapFile) {
            emit eventRefused(QStringLiteral("The event was not added.\n") + MapTooLargeReason(size));
            return;
        }
        SetCellEvent(iIndex, event);
    }
    close();
}
