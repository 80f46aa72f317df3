/*
 * Builds the help window in its constructor: a text box filled with HelpText above an OK button,
 * both at fixed positions. The window is the parent of both and deletes them with itself.
 */
#include "frmhelp.h"

#include "widgets/fonts.h"
#include "widgets/pushbutton.h"
#include "widgets/textbox.h"
#include "widgets/toolwindow.h"

#include <QPushButton>

// Lines 5, 8 and 11 end with a blank, as they always have.
const QString frmHelp::HelpText = QStringLiteral(
    "[Tessellon Help]\n"
    " \n"
    "* Double-click on wanted tile to set an event.\n"
    " \n"
    "Select 'Random Pattern' on the edit menu to make random maps, check \n"
    "'Include' on those you wish to allow to paint.\n"
    " \n"
    "Select 'Advanced Properties' to change status of a certain tile, e.g change \n"
    "to walkable or unwalkable.\n"
    " \n"
    "Select 'Set Name' or click on the 'Name: Noname' label on the statusbar \n"
    "to set the mapname.\n");

frmHelp::frmHelp()
{
    MakeToolWindow(this, QStringLiteral("Help"), {304, 193});

    txtHelp = new TextBox(this);
    txtHelp->setPlainText(HelpText);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    // The box ends at y = 161 and the button starts at 168, which leaves a gap of 7 pixels.
    txtHelp->setGeometry(0, 0, 305, 161);
    txtHelp->setFrameShape(QFrame::NoFrame);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtHelp->setFont(MsSerif());
    txtHelp->setAccessibleName(QStringLiteral("Help text"));
    // Otherwise the editable box would take Tab as text, and the keyboard could not move on to OK
    // with it.
    txtHelp->setTabChangesFocus(true);

    auto *cmdOK = new PushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(240, 168, 57, 17);
    cmdOK->setFont(MsSerif());
    cmdOK->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(txtHelp, cmdOK);
    // Asked before the window is active, this is remembered and takes effect on activation.
    txtHelp->setFocus();
}
