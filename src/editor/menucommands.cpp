/*
 * Builds the Main, Edit and Help menus and carries out their commands, passing work on the map to
 * MapCommands. Opening and saving share one file dialog, whose filter is set before each use. The
 * name prompt is reached from the Edit menu and from a click on the strip's name, and it writes
 * the accepted name to the map first and to the strip second. The help, random pattern and
 * advanced windows are held in QPointers, which turn null if a window is destroyed elsewhere.
 */
#include "menucommands.h"

#include "credits.h"
#include "frmhelp.h"
#include "filedialog.h"
#include "messagebox.h"
#include "platformdialogs.h"
#include "statusstrip.h"

#include "map/currentmap.h"
#include "map/mapsize.h"
#include "map/mapstep.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"
#include "widgets/toolwindow.h"

#include <QMenuBar>

namespace {

const QString MapFilter = QStringLiteral("Supported types (*.cms)");

} // namespace

// The bar must already sit in its main window here: window() is asked once and the reference is
// kept for all later dialogs. The bar is also the QObject parent, so this object is destroyed with
// it.
MenuCommands::MenuCommands(QMenuBar &bar, MapCommands &commands, StatusStrip &strip, FileDialog &cm1)
    : QObject(&bar), m_window(*bar.window()), m_commands(commands), m_strip(strip), cm1(cm1)
{
    createMenus(bar);
    connect(&strip, &StatusStrip::nameClicked, this, &MenuCommands::promptForName);
}

MenuCommands::~MenuCommands()
{
    delete m_help;
    delete m_random;
    delete m_advanced;
}

void MenuCommands::createMenus(QMenuBar &bar)
{
    // The command parameter is auto so that it takes both member functions and the lambda used for
    // Exit. With this as the context object, the connections end when this object is destroyed.
    auto item = [this](QMenu *menu, const char *name, const QString &text, auto command) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, command);
    };

    QMenu *mnuMain = bar.addMenu(QStringLiteral("Main"));
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    item(mnuMain, "mnuNew", QStringLiteral("New Map"), &MenuCommands::newMap);
    mnuMain->addSeparator();
    item(mnuMain, "mnuOpen", QStringLiteral("Open Map"), &MenuCommands::openMap);
    item(mnuMain, "mnuSave", QStringLiteral("Save Map"), &MenuCommands::saveMap);
    mnuMain->addSeparator();
    item(mnuMain, "mnuExit", QStringLiteral("Exit"), [this] { m_commands.exitProgram(); });

    QMenu *mnuEdit = bar.addMenu(QStringLiteral("Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuRndPattern", QStringLiteral("Random Pattern"), &MenuCommands::showRandomPattern);
    item(mnuEdit, "mnuAdvProp", QStringLiteral("Advanced Properties"), &MenuCommands::showAdvancedProperties);
    item(mnuEdit, "mnuSetName", QStringLiteral("Set Name"), &MenuCommands::promptForName);
    item(mnuEdit, "mnuEvent", QStringLiteral("Add Event"), &MenuCommands::addEventForSelectedCell);

    QMenu *mnuHelp = bar.addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    item(mnuHelp, "mnuHlp", QStringLiteral("Help"), &MenuCommands::showHelp);
    mnuHelp->addSeparator();
    item(mnuHelp, "mnuAbout", QStringLiteral("About"), &MenuCommands::showAbout);
}

void MenuCommands::newMap()
{
    // The step lives until the function returns, so whatever NewMap changes belongs to one step.
    const MapStep step;
    m_commands.NewMap();
}

void MenuCommands::openMap()
{
    cm1.Filter = MapFilter;
    if (cm1.ShowOpen(&m_window))
        m_commands.OpenMapFile(cm1.FileName);
}

void MenuCommands::saveMap()
{
    cm1.Filter = MapFilter;
    // The dialog calls this while it is still open, with itself as the asker, so the question
    // appears over the dialog and not over the main window.
    const auto askIfChanged = [this](QWidget *asker, const QString &file) {
        return m_commands.askReplacingChanged(asker, file);
    };
    // A No to the question about a file changed on disk goes back to the
    // dialog, as a No to the dialog's own question does.
    while (cm1.ShowSave(&m_window, askIfChanged)) {
        // No answer means there was nothing to ask and counts as Yes. Only an explicit No goes
        // round the loop again; cancelling the dialog makes ShowSave false and ends the command
        // without saving.
        if (m_commands.askReplacingChanged(&m_window, cm1.FileName).value_or(true)) {
            m_commands.SaveMap(cm1.FileName);
            return;
        }
    }
}

void MenuCommands::promptForName()
{
    const QString typed = PlatformDialogs::current().inputText(&m_window, QStringLiteral("Enter a name for the map."),
                                                               QStringLiteral("Enter name"));
    // inputText gives an empty text for Cancel as well as for an empty entry, so both lead to
    // "Noname".
    const QString name = typed.isEmpty() ? QStringLiteral("Noname") : typed;
    // Refused before it is stored, as the event dialog refuses an event.
    if (const qint64 size = MapFileSizeWithName(CurrentMap(), name); size > LargestMapFile) {
        ShowMessageBox(&m_window, QMessageBox::Critical, QStringLiteral("Error"),
                       QStringLiteral("The name was not set.\n") + MapTooLargeReason(size));
        return;
    }
    // Opened only after the size check, so a refused name returns without having started a step.
    const MapStep step;
    SetMapName(name);
    m_strip.showName(MapName);
}

void MenuCommands::showHelp()
{
    ShowToolWindow(m_help);
}

void MenuCommands::showAbout()
{
    const QString text = QStringLiteral("%1 by %2 - visit our web site for more games: %3\n"
                                        "For Tilebased games\n"
                                        "Copyright (C) %4 %2")
                             .arg(Credits::Product, Credits::Authors, Credits::WebSite, Credits::Year);
    ShowMessageBox(&m_window, QMessageBox::Information, QStringLiteral("About"), text, LongLines::Whole);
}

void MenuCommands::showRandomPattern()
{
    // m_commands goes along as the surface the random pattern is drawn on.
    ShowToolWindow(m_random, m_commands);
}

void MenuCommands::showAdvancedProperties()
{
    ShowToolWindow(m_advanced);
}

void MenuCommands::addEventForSelectedCell()
{
    // The cell is asked for when the command runs, so the dialog opens for the selection of that
    // moment.
    m_commands.OpenEventDialog(m_commands.SelectedCell());
}
