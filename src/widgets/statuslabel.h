#pragma once

#include <QHash>
#include <QLabel>

// A caption that keeps its left edge and height and grows or shrinks with its
// text; it reports clicks so that the name label can open the name prompt.
// Captions are plain text, whatever they hold. text() is always the whole
// caption; only as much of it as can show inside the parent is laid out and
// painted, so that a caption of megabytes costs no more than one that fills
// the strip, and stays on one row.
class StatusLabel : public QLabel
{
    Q_OBJECT

public:
    StatusLabel(const QString &caption, const QRect &geometry, QWidget *parent);

    void setCaption(const QString &caption);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString visiblePart(const QString &caption) const;

    // The start of the caption that covers the room inside the parent.
    QString m_shown;
    // Laying the text out for its width costs more than the rest of a pointer
    // move; the captions repeat, so each is measured once.
    QHash<QString, int> m_widths;
};
