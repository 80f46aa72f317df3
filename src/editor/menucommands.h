#pragma once

#include <QObject>
#include <QPointer>

class frmMain;
class frmHelp;
class frmRandom;
class frmAdvanced;

// The menu bar of the main window and the commands behind it, with the
// secondary windows they open.
class MenuCommands : public QObject
{
    Q_OBJECT

public:
    explicit MenuCommands(frmMain &window);
    // The secondary windows have no owner; they go with the main window.
    ~MenuCommands() override;

private:
    void createMenus();
    void newMap();
    void openMap();
    void saveMap();
    void promptForName();
    void showHelp();
    void showAbout();
    void addEventForSelectedCell();
    void showRandomPattern();
    void showAdvancedProperties();

    frmMain &m_window;
    QPointer<frmHelp> m_help;
    QPointer<frmRandom> m_random;
    QPointer<frmAdvanced> m_advanced;
};
