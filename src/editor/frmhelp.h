#pragma once

#include <QWidget>

class TextBox;

// The help window: an editable page of hints and an OK button that closes it.
class frmHelp : public QWidget
{
    Q_OBJECT

public:
    static const QString HelpText;

    frmHelp();

private:
    TextBox *txtHelp;
};
