#pragma once

#include <QPlainTextEdit>

// A multi-line text box drawn as a classic edit control: its text is laid
// out a pixel inside the border, so that the caret at the start of a line
// stands clear of the edge, with the designed lines still fitting its width;
// and it shows whole lines only, leaving blank the rows where the next line
// would begin. The undo and redo keys work on its text.
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int wholeLinesBottom() const;
};
