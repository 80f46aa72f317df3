#pragma once

#include "mergesession.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTableWidget;

// The chosen cell's fields and the map's name, each with its base, ours
// and theirs values and the side the result holds, in a table; below it the
// result's values, each to be typed or chosen. Clicking a side's value, or
// Enter on it, takes it for that field.
class FieldPanel : public QWidget
{
    Q_OBJECT

public:
    FieldPanel(const MergeSession &session, QWidget *parent);

    // Shows cell's fields and the name as the session holds them now.
    void show(qint16 cell);
    // The field of the table's current row, of the cell shown.
    MergeField currentField() const;
    // Makes field's row the current one.
    void setCurrentField(MergeField field);

signals:
    void taken(MergeField field, MergeSide side);
    void typed(MergeField field, const MapCell &value, const QString &name);

private:
    void createEditors();
    void fillRow(int row, MergeField field);
    void sideClicked(int row, int column);
    void typeCell(CellField field, const MapCell &value);
    void showValues();

    const MergeSession &m_session;
    qint16 m_cell = 0;
    QTableWidget *m_table = nullptr;
    // The current row's values whole, which the table's columns may cut.
    QLabel *m_values = nullptr;
    QComboBox *m_tile = nullptr;
    QCheckBox *m_walkable = nullptr;
    QSpinBox *m_layer = nullptr;
    QLineEdit *m_event = nullptr;
    QLineEdit *m_name = nullptr;
};
