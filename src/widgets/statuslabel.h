#pragma once

#include <QHash>
#include <QLabel>

// A caption that keeps its left edge and height and grows or shrinks with its
// text; it reports clicks so that the name label can open the name prompt.
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    StatusLabel(const QString &caption, const QRect &geometry, QWidget *parent);

    void setCaption(const QString &caption);

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Laying the text out for its width costs more than the rest of a pointer
    // move; the captions repeat, so each is measured once.
    QHash<QString, int> m_widths;
};
