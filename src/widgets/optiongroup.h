#pragma once

#include <QList>

class QAbstractButton;

// Makes a group of option buttons one stop of the Tab chain, on its selected
// button, wherever that button stands in the chain: Tab passes over the
// others, and the arrow keys move the selection within the group. The stop
// follows the selection, however it changes.
void TabToSelectedOption(const QList<QAbstractButton *> &group);
