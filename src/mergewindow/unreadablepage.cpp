/*
 * Lays out the reasons why a map cannot be merged by cell above a row of buttons. The page changes
 * no file itself: a click only emits takenWhole with the chosen side, or quit, and whoever is
 * connected acts on it.
 */
#include "unreadablepage.h"

#include "plainlabel.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

UnreadablePage::UnreadablePage(const QString &map, const QStringList &unreadable, bool oursReads, bool theirsReads,
                               QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PlainLabel(QStringLiteral("%1 cannot be merged by cell:").arg(map), this));
    for (const QString &why : unreadable)
        layout->addWidget(PlainLabel(why, this));
    layout->addWidget(PlainLabel(QStringLiteral("Take a readable version whole, or quit and leave the map unmerged."),
                                 this));
    auto *buttons = new QHBoxLayout;
    const std::tuple<MergeSide, QString, bool> sides[] = {{MergeSide::Ours, QStringLiteral("Take &ours whole"), oursReads},
                                                          {MergeSide::Theirs, QStringLiteral("Take &theirs whole"), theirsReads}};
    for (const auto &[side, caption, reads] : sides) {
        // A version that does not read gets no button; when neither does, quitting is the only way
        // on.
        if (!reads)
            continue;
        auto *button = new QPushButton(caption, this);
        // The side is copied into the lambda, because the loop's variables are gone by the time
        // the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, side = side] { emit takenWhole(side); });
        buttons->addWidget(button);
    }
    auto *quitButton = new QPushButton(QStringLiteral("&Quit, leave it unmerged"), this);
    connect(quitButton, &QPushButton::clicked, this, &UnreadablePage::quit);
    buttons->addWidget(quitButton);
    layout->addLayout(buttons);
}
