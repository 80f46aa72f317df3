#pragma once

#include <QLabel>

// A label of the merge window: its text, which may come from a map or from
// git, is shown as it is, never as rich text.
inline QLabel *PlainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}
