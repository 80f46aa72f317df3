#pragma once

#include "tools/editorsurface.h"

#include <QObject>
#include <QPointer>

#include <optional>

class FileDialog;
class StatusStrip;
class QMenuBar;
class QWidget;
class frmHelp;
class frmRandom;
class frmAdvanced;

// What the menu commands ask of the main window: the design's operations
// they call, the cell the pointer selected, and the canvas Random Pattern
// draws on.
class MapCommands : public EditorSurface
{
public:
    virtual void NewMap() = 0;
    virtual void OpenMapFile(const QString &Filename) = 0;
    virtual bool SaveMap(const QString &Filename) = 0;
    // Whether to replace a map file another program changed; nothing when
    // there is nothing to ask.
    virtual std::optional<bool> askReplacingChanged(QWidget *asker, const QString &fileName) = 0;
    virtual void OpenEventDialog(qint16 iIndex) = 0;
    virtual qint16 SelectedCell() const = 0;
    virtual void exitProgram() = 0;

protected:
    ~MapCommands() = default;
};

// The menu bar of the main window and the commands behind it, with the
// secondary windows they open; the dialogs open over the bar's window. The
// name is the strip's; cm1 is the map files' dialog.
class MenuCommands : public QObject
{
    Q_OBJECT

public:
    MenuCommands(QMenuBar &bar, MapCommands &commands, StatusStrip &strip, FileDialog &cm1);
    // The secondary windows have no owner; they go with the main window.
    ~MenuCommands() override;

private:
    void createMenus(QMenuBar &bar);
    void newMap();
    void openMap();
    void saveMap();
    void promptForName();
    void showHelp();
    void showAbout();
    void addEventForSelectedCell();
    void showRandomPattern();
    void showAdvancedProperties();

    QWidget &m_window;
    MapCommands &m_commands;
    StatusStrip &m_strip;
    FileDialog &cm1;
    QPointer<frmHelp> m_help;
    QPointer<frmRandom> m_random;
    QPointer<frmAdvanced> m_advanced;
};
