#pragma once

#include <QPushButton>

// A push button that Enter and Return press when it has the focus, as Space
// does: on the desktop these windows follow, any focused button takes both.
// It never becomes a default button, so Enter elsewhere presses nothing.
class PushButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
