#pragma once

#include <QPlainTextEdit>

// A text box of the event dialog. Until the user edits it, it gives back
// exactly the text it was given, whatever that holds: a text from a map file
// may carry characters and line breaks that a text box cannot tell apart
// (a lone CR, CR LF, a no-break space). Once edited, it gives back the text as
// it holds it, with a CR LF pair for each line break.
class EventTextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit EventTextBox(QWidget *parent = nullptr);

    void setEventText(const QString &text);
    QString eventText() const;

private:
    void wrapLongRuns(int position, int added);

    QString m_given;
    // Set while setEventText() fills the box, whose wrap mode it has chosen already.
    bool m_setting = false;
};
