#pragma once

#include "widgets/textbox.h"

// A text box of the event dialog. Until the user edits it, it gives back
// exactly the text it was given, whatever that holds: a text from a map file
// may carry characters and line breaks that a text box cannot tell apart
// (a lone CR, CR LF, a no-break space). Once edited, it gives back the text as
// it holds it, with a CR LF pair for each line break.
//
// A long paragraph is shown cut into pieces at the starts of its lines, so
// that opening a megabyte lays out only what is in view; the pieces are
// joined again before the user can edit, which lays the paragraph out whole.
class EventTextBox : public TextBox
{
    Q_OBJECT

public:
    explicit EventTextBox(QWidget *parent = nullptr);

    void setEventText(const QString &text);
    QString eventText() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showInPieces();
    void joinPieces();
    int joinedPosition(int position) const;
    void followChange(int position, int removed, int added);
    void wrapLongRuns(int position, int added);

    QString m_given;
    // Positions of the paragraph breaks that cut the shown pieces, ascending.
    QList<int> m_cuts;
    // The line width the pieces were cut for.
    int m_cutWidth = 0;
    // Set while the box fills or joins its paragraphs itself.
    bool m_setting = false;
};
