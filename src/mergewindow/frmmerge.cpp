/*
 * Lets the user settle a map merge and writes the settled map back to the merged file. The
 * constructor opens the versions and builds either a page offering a whole version or the merge
 * view with its session. Choices from menus, fields and maps change the session or the selection,
 * and refresh() then brings the widgets in line with both. The chosen cell is kept by the result
 * view, the conflict last gone to by m_conflict. Saving runs through finish() and written(), and
 * closing through closeEvent(), which asks first unless the file was written.
 */
#include "frmmerge.h"

#include "fieldpanel.h"
#include "mergeboxes.h"
#include "mergemapview.h"
#include "plainlabel.h"
#include "unreadablepage.h"

#include "mapversions/cellnames.h"
#include "mapversions/composedmap.h"
#include "mapversions/mergerecord.h"

#include "map/wholefile.h"
#include "widgets/accessiblerole.h"
#include "widgets/editoricon.h"

#include <QAction>
#include <QCloseEvent>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The result at the editor's cell size, the versions beside it smaller.
constexpr int SideCellSize = 12;

// With 2 of 5 left this gives "2 of 5 conflicts left", with the only one settled "0 of 1 conflict
// left". The window title and the question before quitting share it.
QString conflictsLeft(qsizetype left, qsizetype all)
{
    if (all == 0)
        return QStringLiteral("no conflicts");
    return all == 1 ? QStringLiteral("%1 of 1 conflict left").arg(left)
                    : QStringLiteral("%1 of %2 conflicts left").arg(left).arg(all);
}

} // namespace

frmMerge::frmMerge(const MergeFiles &files, SideNames names)
    : m_files(files), m_opened(OpenMerge(files)), m_names(std::move(names))
{
    SetAccessibleRole(this, QAccessible::Window);
    setWindowIcon(EditorIcon());
    // Only createMerge() makes m_session. It stays null behind the unreadable page, which is why
    // finish() and mayQuit() test it.
    if (m_opened.canMerge())
        createMerge();
    else
        createUnreadable();
}

frmMerge::~frmMerge() = default;

// A version that is no map: the readable ones can be taken whole.
void frmMerge::createUnreadable()
{
    setWindowTitle(QStringLiteral("%1 \u2013 cannot be merged here").arg(m_files.merged));
    // The page is told which of ours and theirs could be read. The slot below dereferences the
    // side it is given, so takenWhole may come only for a side that holds a value.
    auto *page = new UnreadablePage(m_files.merged, m_opened.unreadable, m_opened.ours.has_value(),
                                    m_opened.theirs.has_value(), this);
    connect(page, &UnreadablePage::takenWhole, this, [this](MergeSide side) {
        const std::optional<RawMap> &raw = side == MergeSide::Ours ? m_opened.ours : m_opened.theirs;
        // The version's own bytes are written, not composed anew. Success sets m_done, so close()
        // asks nothing; after a failure or a refusal the page stays open.
        if (written(raw->content))
            close();
    });
    connect(page, &UnreadablePage::quit, this, &QWidget::close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(page);
}

// The order matters: the session comes first because the views and the field panel keep references
// to it, the menus come before the buttons that show their actions, and choose() comes last
// because refresh() touches nearly all of these widgets.
void frmMerge::createMerge()
{
    // Ours and theirs are dereferenced here, so canMerge() must have held.
    m_session = std::make_unique<MergeSession>(m_opened.base, *m_opened.ours, *m_opened.theirs, m_opened.merged);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(createMenus());
    if (!m_names.note.isEmpty())
        layout->addWidget(PlainLabel(m_names.note, this));

    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(PlainLabel(QStringLiteral("Result"), this));
    m_result = new MergeMapView(*m_session, std::nullopt, CellSize, this);
    m_result->setAccessibleName(QStringLiteral("Result map: arrow keys choose a cell"));
    // A view only reports the cell; choose() moves the selection, on this view and on the versions
    // together.
    connect(m_result, &MergeMapView::cellChosen, this, &frmMerge::choose);
    left->addWidget(m_result);
    left->addWidget(PlainLabel(QStringLiteral("Magenta: a conflict left; green: settled; a blue corner: from ours; "
                                              "an orange corner: from theirs."),
                               this));
    left->addStretch();
    top->addLayout(left);

    auto *right = new QVBoxLayout;
    m_where = PlainLabel(QString(), this);
    right->addWidget(m_where);
    m_fields = new FieldPanel(*m_session, this);
    connect(m_fields, &FieldPanel::taken, this, [this](MergeField field, MergeSide side) {
        m_session->take(field, side);
        refresh();
    });
    connect(m_fields, &FieldPanel::typed, this, [this](MergeField field, const MapCell &value, const QString &name) {
        m_session->type(field, value, name);
        refresh();
    });
    right->addWidget(m_fields);
    auto *listCaption = PlainLabel(QStringLiteral("&Conflicts:"), this);
    right->addWidget(listCaption);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("conflicts"));
    m_list->setAccessibleName(QStringLiteral("Conflicts"));
    // Six conflicts in sight, more by scrolling: the window stays within a
    // screen of 1280 x 800.
    m_list->setMaximumHeight(6 * m_list->fontMetrics().lineSpacing() + 2 * m_list->frameWidth()
                             + m_list->horizontalScrollBar()->sizeHint().height());
    listCaption->setBuddy(m_list);
    // Enter activates an item, and on some platforms a single click does too. Then goTo() runs
    // twice for one click, with the same row and the same outcome.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { goTo(m_list->row(item)); });
    connect(m_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { goTo(m_list->row(item)); });
    right->addWidget(m_list, 1);
    // The keys of the menus, in sight: where to go, and the way out.
    auto *buttons = new QHBoxLayout;
    const std::pair<QAction *, const char *> shown[] = {{m_previous, "previous"}, {m_next, "next"}, {m_finish, "finish"}};
    for (const auto &[action, name] : shown) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        // The button follows its action's text and enabled state, so refresh() needs to switch
        // only m_finish.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    right->addLayout(buttons);
    top->addLayout(right, 1);
    layout->addLayout(top);

    auto *sides = new QHBoxLayout;
    sides->addWidget(sidePanel(MergeSide::Base, QStringLiteral("Base")));
    sides->addWidget(sidePanel(MergeSide::Ours, m_names.ours));
    sides->addWidget(sidePanel(MergeSide::Theirs, m_names.theirs));
    sides->addStretch();
    layout->addLayout(sides);

    // choose(0) gives the views a cell and fills the widgets, but may also set m_conflict if cell
    // 0 conflicts. Clearing it makes the search start from no conflict instead of from that one.
    // With nothing left to settle, cell 0 stays chosen.
    choose(0);
    m_conflict.reset();
    goToConflict(false);
    m_result->setFocus();
}

QWidget *frmMerge::sidePanel(MergeSide side, const QString &caption)
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = PlainLabel(caption, panel);
    label->setWordWrap(true);
    // As wide as the view below, so a long caption wraps instead of widening the panel.
    label->setMaximumWidth(MapColumns * SideCellSize + 1);
    layout->addWidget(label);
    auto *view = new MergeMapView(*m_session, side, SideCellSize, panel);
    view->setAccessibleName(caption);
    connect(view, &MergeMapView::cellChosen, this, &frmMerge::choose);
    layout->addWidget(view);
    layout->addStretch();
    // choose() and refresh() reach the version views through this list; a view left out would keep
    // an old selection and picture.
    m_sides.append(view);
    return panel;
}

QMenuBar *frmMerge::createMenus()
{
    auto *bar = new QMenuBar(this);
    // Makes a menu action that is also the window's own, with a shortcut that works wherever the
    // focus is in the window, and returns it for those that refresh() or the buttons need later.
    auto add = [this](QMenu *menu, const QString &text, const QKeySequence &keys, auto slot) {
        QAction *action = menu->addAction(text);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    QMenu *merge = bar->addMenu(QStringLiteral("&Merge"));
    m_finish = add(merge, QStringLiteral("&Save and finish"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (finish())
            close();
    });
    // Goes through closeEvent(), so the question before quitting is asked here as well.
    add(merge, QStringLiteral("&Quit"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });

    QMenu *edit = bar->addMenu(QStringLiteral("&Edit"));
    m_undo = add(edit, QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] {
        m_session->undo();
        refresh();
    });
    m_redo = add(edit, QStringLiteral("&Redo"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] {
        m_session->redo();
        refresh();
    });
    // setShortcuts() replaces the key that add() set, so Ctrl+Y has to be named again beside
    // Ctrl+Shift+Z.
    m_redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    QMenu *go = bar->addMenu(QStringLiteral("&Go"));
    m_next = add(go, QStringLiteral("&Next conflict left"), QKeySequence(Qt::ALT | Qt::Key_Down),
                 [this] { goToConflict(false); });
    m_previous = add(go, QStringLiteral("&Previous conflict left"), QKeySequence(Qt::ALT | Qt::Key_Up),
                     [this] { goToConflict(true); });

    QMenu *takeMenu = bar->addMenu(QStringLiteral("&Take"));
    // The digit serves the cell with Ctrl and the field with Alt, the letter the remaining
    // conflicts with Ctrl+Shift. For ours these are Ctrl+2, Alt+2 and Ctrl+Shift+O.
    const std::tuple<MergeSide, QString, Qt::Key, Qt::Key> sides[] = {
        {MergeSide::Base, QStringLiteral("base"), Qt::Key_1, Qt::Key_B},
        {MergeSide::Ours, QStringLiteral("ours"), Qt::Key_2, Qt::Key_O},
        {MergeSide::Theirs, QStringLiteral("theirs"), Qt::Key_3, Qt::Key_T}};
    for (const auto &[side, name, digit, letter] : sides)
        add(takeMenu, QStringLiteral("The cell from %1").arg(name), QKeySequence(Qt::CTRL | digit),
            [this, side] { take(side, false); });
    takeMenu->addSeparator();
    for (const auto &[side, name, digit, letter] : sides)
        add(takeMenu, QStringLiteral("The field from %1").arg(name), QKeySequence(Qt::ALT | digit),
            [this, side] { take(side, true); });
    takeMenu->addSeparator();
    for (const auto &[side, name, digit, letter] : sides)
        add(takeMenu, QStringLiteral("Every conflict left from %1").arg(name), QKeySequence(Qt::CTRL | Qt::SHIFT | letter),
            [this, side] { takeRest(side); });
    return bar;
}

void frmMerge::choose(qint16 cell)
{
    m_result->setSelected(cell);
    for (MergeMapView *view : m_sides)
        view->setSelected(cell);
    m_nameChosen = false;
    // A cell without a conflict leaves m_conflict alone, so the next and previous commands go on
    // from the conflict last visited.
    if (const std::optional<qsizetype> k = m_session->conflictOf(cell))
        m_conflict = k;
    refresh();
}

// Does nothing when the session finds no unsettled conflict.
void frmMerge::goToConflict(bool backwards)
{
    if (const std::optional<qsizetype> k = m_session->nextUnsettled(m_conflict, backwards))
        goTo(*k);
}

// k must be an index into the session's conflicts. The name's conflict has a negative cell; the
// maps then keep the cell they show.
void frmMerge::goTo(qsizetype k)
{
    const SessionConflict &conflict = m_session->conflicts()[k];
    choose(conflict.cell < 0 ? m_result->selected() : conflict.cell);
    // These follow choose(), which clears m_nameChosen and may set m_conflict to the cell's own
    // conflict. Going to the name as k = 4 while the chosen cell has conflict 2 would otherwise
    // end at 2. The second refresh() shows the corrected values.
    m_conflict = k;
    m_nameChosen = conflict.cell < 0;
    m_fields->setCurrentField({conflict.cell, conflict.fields.first()});
    refresh();
}

void frmMerge::take(MergeSide side, bool fieldOnly)
{
    // No field means the whole cell: with cell 17 chosen this is {17, none}. After going to the
    // name it becomes {-1, none}, although cell 17 is still selected on the maps.
    MergeField field = fieldOnly ? m_fields->currentField() : MergeField{m_result->selected(), std::nullopt};
    if (!fieldOnly && m_nameChosen)
        field = {-1, std::nullopt};
    m_session->take(field, side);
    refresh();
}

void frmMerge::takeRest(MergeSide side)
{
    m_session->takeRest(side);
    refresh();
}

// To be called after each change to the session or the selection, since the widgets do not follow
// the session by themselves.
void frmMerge::refresh()
{
    const qsizetype left = m_session->left(), all = m_session->conflicts().size();
    setWindowTitle(QStringLiteral("%1 \u2013 %2").arg(m_files.merged, conflictsLeft(left, all)));
    const qint16 cell = m_result->selected();
    const std::optional<qsizetype> k = m_session->conflictOf(cell);
    QString where = CellLabel(cell);
    if (k)
        where = QStringLiteral("Conflict %1 of %2: %3").arg(*k + 1).arg(all).arg(where);
    // goTo() sets m_conflict together with m_nameChosen, so it holds a value here. The name's text
    // replaces that of the cell still selected.
    if (m_nameChosen)
        where = QStringLiteral("Conflict %1 of %2: the name").arg(*m_conflict + 1).arg(all);
    m_where->setText(where);
    // Read out as the arrow keys move on the map.
    m_result->setAccessibleDescription(where);
    m_fields->show(cell);
    listConflicts();
    // Disabling the action also stops Ctrl+S; finish() checks again because it can be reached from
    // mayQuit() too.
    m_finish->setEnabled(left == 0);
    m_undo->setEnabled(m_session->canUndo());
    m_redo->setEnabled(m_session->canRedo());
    m_result->update();
    for (MergeMapView *view : m_sides)
        view->update();
}

// Each conflict numbered as on the map, in the driver's words, and whether
// it is settled.
void frmMerge::listConflicts()
{
    const QList<SessionConflict> &conflicts = m_session->conflicts();
    // Rows are made anew only when their number changes and are otherwise just given new text.
    // This keeps the scroll position, and keeps alive the item whose click led here.
    if (m_list->count() != conflicts.size()) {
        m_list->clear();
        for (qsizetype k = 0; k < conflicts.size(); ++k)
            m_list->addItem(QString());
    }
    // Only cells are counted, as in MergeMapView::drawConflicts(); the name gets a dash. A cell,
    // the name and another cell read 1, - and 2.
    for (qsizetype k = 0, number = 0; k < conflicts.size(); ++k) {
        const QString mark = conflicts[k].cell < 0 ? QStringLiteral("-") : QString::number(++number);
        m_list->item(int(k))->setText(QStringLiteral("%1 %2: %3")
                                          .arg(mark, m_session->isSettled(k) ? QStringLiteral("settled")
                                                                             : QStringLiteral("left"),
                                               conflicts[k].words));
    }
    // Setting the row emits neither itemClicked nor itemActivated, so goTo() is not entered again.
    if (m_conflict)
        m_list->setCurrentRow(int(*m_conflict));
}

// True only once the file is written. Callers close the window on true and keep it open on false.
bool frmMerge::finish()
{
    if (!m_session || m_session->left() > 0)
        return false;
    const ComposedMap composed = ComposeMap(m_session->result(), m_session->rawSides());
    if (!composed.error.isEmpty()) {
        TellNotWritten(this, QStringLiteral("%1 is not written: %2").arg(m_files.merged, composed.error));
        return false;
    }
    return written(composed.content);
}

bool frmMerge::written(const QByteArray &content)
{
    // The file is read again and compared with its bytes at opening, so another program's change
    // is replaced only after a yes. This must come before SaveWhole().
    if (MergedBytes(m_files.merged) != m_opened.mergedBytes && !AskToReplaceChanged(this, m_files.merged))
        return false;
    if (const QString reason = SaveWhole(m_files.merged, content); !reason.isEmpty()) {
        TellNotWritten(this, QStringLiteral("%1 could not be written: %2").arg(m_files.merged, reason));
        return false;
    }
    // Settled as the driver's bytes may be (every conflict ours): the
    // driver's record must not hold the map back from a commit any longer.
    ClearMergeRecordOf(m_files.merged);
    // Set only after the save succeeded: until then the exit status stays 1 and closing still
    // asks.
    m_status = 0;
    m_done = true;
    return true;
}

void frmMerge::closeEvent(QCloseEvent *event)
{
    if (m_done || mayQuit())
        event->accept();
    else
        event->ignore();
}

// Quitting leaves the file as it was: git then puts its own copy back and
// keeps the map unmerged, and every choice made here is lost.
bool frmMerge::mayQuit()
{
    // On the unreadable page there are no choices to lose, so nothing is asked.
    if (!m_session)
        return true;
    const qsizetype left = m_session->left();
    const QString question =
        left > 0 ? QStringLiteral("%1 in %2. Quit without writing it?")
                       .arg(conflictsLeft(left, m_session->conflicts().size()), m_files.merged)
                 : QStringLiteral("Every conflict in %1 is settled. Write it before quitting?").arg(m_files.merged);
    switch (AskBeforeQuitting(this, question, left == 0)) {
    case QuitAnswer::Save:
        // A save that fails or is declined returns false, so closeEvent() ignores the close and
        // the choices are kept.
        return finish();
    case QuitAnswer::Quit:
        return true;
    case QuitAnswer::Stay:
        break;
    }
    return false;
}
