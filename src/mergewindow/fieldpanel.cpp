/*
 * Shows one cell of a merge, and the map's name, as a table of the three sides and the result,
 * with editors for the result below. The panel does not change the session itself: a click on a
 * side emits taken, an edit emits typed, and the new values appear when show is called again. show
 * reads everything anew from the session and fills the editors with their signals blocked, so that
 * showing a value is not taken for typing it. A MergeField with cell -1 and no field stands for
 * the name throughout.
 */
#include "fieldpanel.h"

#include "mapversions/cellnames.h"

#include "render/tiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The table's rows: the four fields, then the name.
constexpr int NameRow = 4;
// Its columns: the three sides, then the result and the side it holds.
constexpr int ResultColumn = 3;
constexpr int HoldsColumn = 4;
// Indexed by the table's column, so its order must match the header labels: column 1 is ours.
constexpr MergeSide ColumnSides[] = {MergeSide::Base, MergeSide::Ours, MergeSide::Theirs};

QString sideName(MergeSide side)
{
    switch (side) {
    case MergeSide::Base:
        return QStringLiteral("base");
    case MergeSide::Ours:
        return QStringLiteral("ours");
    case MergeSide::Theirs:
        break;
    }
    return QStringLiteral("theirs");
}

// A value of map in words: a cell's field, or the name quoted.
QString valueWords(const TileMap &map, MergeField field)
{
    // For a cell, field.field must be set, as it is read without a check; only the name goes
    // without one.
    return field.cell < 0 ? QuotedText(map.name) : FieldWords(*field.field, map.cells[field.cell]);
}

} // namespace

// Builds the table first, then the label, then the layout. createEditors comes last because it
// adds its form to that layout.
FieldPanel::FieldPanel(const MergeSession &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    m_table = new QTableWidget(NameRow + 1, HoldsColumn + 1, this);
    m_table->setObjectName(QStringLiteral("fields"));
    m_table->setAccessibleName(QStringLiteral("Fields of the cell: base, ours, theirs and the result"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Base"), QStringLiteral("Ours"), QStringLiteral("Theirs"),
                                        QStringLiteral("Result"), QStringLiteral("Result holds")});
    m_table->setVerticalHeaderLabels({QStringLiteral("Tile"), QStringLiteral("Walkable"), QStringLiteral("Layer"),
                                      QStringLiteral("Event"), QStringLiteral("Name")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    // Tab goes on to the next control; the arrow keys move within the table.
    m_table->setTabKeyNavigation(false);
    // Scroll bars would take room from the rows; the fixed height set below makes the vertical one
    // needless.
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // This must follow the call for all columns, which would otherwise set this one back to
    // Stretch.
    m_table->horizontalHeader()->setSectionResizeMode(HoldsColumn, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    // Every row in sight: the table is as tall as its rows, and no taller.
    m_table->setFixedHeight(m_table->horizontalHeader()->sizeHint().height()
                            + (NameRow + 1) * m_table->verticalHeader()->defaultSectionSize()
                            + 2 * m_table->frameWidth());
    // Room for an event of a few words in each column; the current row's
    // values stand whole below the table.
    setMinimumWidth(600);
    connect(m_table, &QTableWidget::cellClicked, this, &FieldPanel::sideClicked);
    // cellActivated brings in the keyboard: Enter on a side's cell takes it as a click does.
    connect(m_table, &QTableWidget::cellActivated, this, &FieldPanel::sideClicked);

    m_values = new QLabel(this);
    m_values->setTextFormat(Qt::PlainText);
    m_values->setWordWrap(true);
    connect(m_table, &QTableWidget::currentCellChanged, this, &FieldPanel::showValues);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);
    layout->addWidget(m_values);
    createEditors();
}

void FieldPanel::createEditors()
{
    auto *form = new QFormLayout;
    m_tile = new QComboBox(this);
    // Each item carries its tile type as data, and the type is read from there, not from the
    // item's index.
    for (int type = 0; type < TileTypes; ++type)
        m_tile->addItem(TileName(type), type);
    m_tile->addItem(QStringLiteral("Empty"), EmptyTile);
    m_walkable = new QCheckBox(QStringLiteral("&Walkable"), this);
    m_layer = new QSpinBox(this);
    m_layer->setRange(1, 9);
    m_event = new QLineEdit(this);
    m_name = new QLineEdit(this);
    m_tile->setObjectName(QStringLiteral("tile"));
    m_walkable->setObjectName(QStringLiteral("walkable"));
    m_layer->setObjectName(QStringLiteral("layer"));
    m_event->setObjectName(QStringLiteral("event"));
    m_name->setObjectName(QStringLiteral("name"));
    form->addRow(QStringLiteral("T&ile:"), m_tile);
    form->addRow(QString(), m_walkable);
    form->addRow(QStringLiteral("&Layer:"), m_layer);
    // Alt+E opens the Edit menu.
    form->addRow(QStringLiteral("E&vent:"), m_event);
    form->addRow(QStringLiteral("Map &name:"), m_name);
    static_cast<QVBoxLayout *>(layout())->addLayout(form);

    // Each handler sets one field of an otherwise default cell. The CellField passed along says
    // which one counts; the others must not be read as values.
    connect(m_tile, &QComboBox::activated, this, [this](int index) {
        MapCell value;
        value.FXType = qint16(m_tile->itemData(index).toInt());
        typeCell(CellField::Tile, value);
    });
    connect(m_walkable, &QCheckBox::clicked, this, [this](bool checked) {
        MapCell value;
        value.Walkable = checked ? 1 : 0;
        typeCell(CellField::Walkable, value);
    });
    // valueChanged also fires when the program sets the value, unlike activated and clicked, so
    // show has to block it.
    connect(m_layer, &QSpinBox::valueChanged, this, [this](int layer) {
        MapCell value;
        value.Layer = qint16(layer);
        typeCell(CellField::Layer, value);
    });
    connect(m_event, &QLineEdit::editingFinished, this, [this] {
        MapCell value;
        value.Event = m_event->text();
        typeCell(CellField::Event, value);
    });
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        // editingFinished comes on Enter and when the focus leaves, changed or not: an untouched
        // name must not count as typed.
        if (m_name->text() != m_session.result().name)
            emit typed({-1, std::nullopt}, {}, m_name->text());
    });
}

void FieldPanel::typeCell(CellField field, const MapCell &value)
{
    // Only the named field is compared. Leaving the event line without a change, or choosing the
    // same tile again, emits nothing.
    if (!SameField(field, value, m_session.result().cells[m_cell]))
        emit typed({m_cell, field}, value, {});
}

void FieldPanel::show(qint16 cell)
{
    // Later clicks and edits are sent for m_cell, so it has to name the cell whose values are on
    // show.
    m_cell = cell;
    for (int row = 0; row < NameRow; ++row)
        fillRow(row, {cell, CellFields[row]});
    // The name belongs to the whole map: its row reads the same whichever cell is shown.
    fillRow(NameRow, {-1, std::nullopt});
    showValues();

    const MapCell &result = m_session.result().cells[cell];
    // The blockers last until the end of this method, so they cover all the setters below.
    const QSignalBlocker tile(m_tile), walkable(m_walkable), layer(m_layer), event(m_event), name(m_name);
    const int index = m_tile->findData(result.FXType);
    // A type that the list does not hold gives index -1, which leaves the box with no tile chosen.
    m_tile->setCurrentIndex(index);
    // A file may hold a walkable value other than 0 and 1. A 2 shows as partly checked; for 0 and
    // 1 the third state is off, so that clicks only switch between the two.
    m_walkable->setTristate(result.Walkable != 0 && result.Walkable != 1);
    m_walkable->setCheckState(result.Walkable == 0 ? Qt::Unchecked
                              : result.Walkable == 1 ? Qt::Checked
                                                     : Qt::PartiallyChecked);
    // The spin box holds 1 to 9 and shows a layer of 12 as 9. The table still shows the real
    // value, and the blocked signal keeps the 9 from being typed.
    m_layer->setValue(result.Layer);
    // setText moves the cursor to the end and drops the selection, so a text that is already right
    // is left alone.
    if (m_event->text() != result.Event)
        m_event->setText(result.Event);
    if (m_name->text() != m_session.result().name)
        m_name->setText(m_session.result().name);
}

void FieldPanel::fillRow(int row, MergeField field)
{
    auto set = [this, row](int column, const QString &text, bool strong) {
        auto *item = new QTableWidgetItem(text);
        QFont font = item->font();
        font.setBold(strong);
        item->setFont(font);
        // The table owns its items and deletes the one that stood here before.
        m_table->setItem(row, column, item);
    };
    const bool conflict = m_session.conflicts(field);
    for (int column = 0; column < ResultColumn; ++column) {
        // A side without a map, such as the base of a map added on both sides, is a null pointer
        // and shows as (none).
        const TileMap *map = m_session.side(ColumnSides[column]);
        set(column, map ? valueWords(*map, field) : QStringLiteral("(none)"), conflict);
    }
    set(ResultColumn, valueWords(m_session.result(), field), false);

    const QList<MergeSide> sides = m_session.holders(field);
    QStringList holders;
    for (const MergeSide side : sides)
        holders.append(sideName(side));
    // A result that equals ours and theirs but not the base reads "ours, theirs"; one that no side
    // holds was typed.
    QString holds = sides.size() == 3 ? QStringLiteral("all")
                    : holders.isEmpty() ? QStringLiteral("typed")
                                        : holders.join(QStringLiteral(", "));
    // conflictOf is read only for a field in conflict. A result taken from ours then reads "ours:
    // conflict" until it is settled, and "ours, settled" after.
    if (conflict)
        holds += m_session.isSettled(*m_session.conflictOf(field.cell)) ? QStringLiteral(", settled")
                                                                        : QStringLiteral(": conflict");
    set(HoldsColumn, holds, conflict);
}

MergeField FieldPanel::currentField() const
{
    const int row = m_table->currentRow();
    if (row == NameRow)
        return {-1, std::nullopt};
    // With no current row, currentRow is -1 and the bound turns it into 0, the tile's row.
    return {m_cell, CellFields[qBound(0, row, NameRow - 1)]};
}

void FieldPanel::showValues()
{
    const int row = m_table->currentRow();
    // No row is current yet, so there is nothing to spell out. For a current row the items must
    // exist, and fillRow makes them.
    if (row < 0) {
        m_values->clear();
        return;
    }
    QStringList values;
    for (int column = 0; column < ResultColumn; ++column)
        values.append(QStringLiteral("%1 %2").arg(sideName(ColumnSides[column]), m_table->item(row, column)->text()));
    m_values->setText(m_table->verticalHeaderItem(row)->text() + QStringLiteral(": ")
                      + values.join(QStringLiteral("; ")));
}

void FieldPanel::setCurrentField(MergeField field)
{
    int row = NameRow;
    // CellFields is in the order of the rows, so a field's place there is its row. A cell given
    // without a field goes to row 0, the tile.
    if (field.cell >= 0)
        row = field.field ? int(std::find(CellFields.begin(), CellFields.end(), *field.field) - CellFields.begin()) : 0;
    // On the result's column, where Enter takes nothing by accident.
    m_table->setCurrentCell(row, m_table->currentColumn() < 0 ? ResultColumn : m_table->currentColumn());
}

void FieldPanel::sideClicked(int row, int column)
{
    // Columns 3 and 4 show the result and what it holds; they are no side to take from, and
    // ColumnSides has no entry for them.
    if (column >= ResultColumn)
        return;
    emit taken(row == NameRow ? MergeField{-1, std::nullopt} : MergeField{m_cell, CellFields[row]},
               ColumnSides[column]);
}
