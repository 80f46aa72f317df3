#pragma once

#include "mergesession.h"
#include "openedmerge.h"
#include "sidenames.h"

#include <QWidget>

#include <memory>

class FieldPanel;
class MergeMapView;
class QLabel;
class QListWidget;
class QMenuBar;

// The merge window, for git mergetool: base, ours and theirs merged as the
// merge driver merges them, the result opened as the file to settle holds
// it, and settled conflict by conflict, field by field. Finishing writes the
// file and ends with status 0; quitting first leaves it as it was and ends
// with 1, so that git keeps the map unmerged.
class frmMerge : public QWidget
{
    Q_OBJECT

public:
    explicit frmMerge(const MergeFiles &files, SideNames names = FindSideNames());
    ~frmMerge() override;

    // 0 once the file was written, else 1.
    int exitStatus() const { return m_status; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void createUnreadable();
    void createMerge();
    QMenuBar *createMenus();
    QWidget *sidePanel(MergeSide side, const QString &caption);
    void choose(qint16 cell);
    void goToConflict(bool backwards);
    void goTo(qsizetype conflict);
    void listConflicts();
    void take(MergeSide side, bool fieldOnly);
    void takeRest(MergeSide side);
    void refresh();
    // Writes the result when no conflict is left; false, after telling why,
    // when it cannot be written.
    bool finish();
    bool written(const QByteArray &content);
    bool mayQuit();

    MergeFiles m_files;
    OpenedMerge m_opened;
    SideNames m_names;
    std::unique_ptr<MergeSession> m_session;
    MergeMapView *m_result = nullptr;
    QList<MergeMapView *> m_sides;
    FieldPanel *m_fields = nullptr;
    QLabel *m_where = nullptr;
    QListWidget *m_list = nullptr;
    QAction *m_finish = nullptr;
    QAction *m_next = nullptr;
    QAction *m_previous = nullptr;
    QAction *m_undo = nullptr;
    QAction *m_redo = nullptr;
    std::optional<qsizetype> m_conflict;
    // Whether the name's conflict is the one gone to: the cell's choices
    // then take the name.
    bool m_nameChosen = false;
    int m_status = 1;
    bool m_done = false;
};
