// The menu bar and the commands behind it.

#include "frmmain.h"

#include "credits.h"
#include "frmhelp.h"
#include "mapmessages.h"
#include "messagebox.h"
#include "platformdialogs.h"
#include "windowtitle.h"

#include "events/frmevent.h"
#include "map/currentmap.h"
#include "map/mapfile.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"
#include "widgets/statuslabel.h"
#include "widgets/toolwindow.h"

#include <QApplication>
#include <QMenuBar>

namespace {

const QString MapFilter = QStringLiteral("Supported types (*.cms)");

} // namespace

void frmMain::createMenus()
{
    // Each command must be a frmMain member without arguments or result; the checked flag that
    // triggered carries is dropped by the connection.
    auto item = [this](QMenu *menu, const char *name, const QString &text, void (frmMain::*command)()) {
        QAction *action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, command);
    };

    QMenu *mnuMain = menuBar()->addMenu(QStringLiteral("Main"));
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    item(mnuMain, "mnuNew", QStringLiteral("New Map"), &frmMain::NewMap);
    mnuMain->addSeparator();
    item(mnuMain, "mnuOpen", QStringLiteral("Open Map"), &frmMain::openMap);
    item(mnuMain, "mnuSave", QStringLiteral("Save Map"), &frmMain::saveMap);
    mnuMain->addSeparator();
    item(mnuMain, "mnuExit", QStringLiteral("Exit"), &frmMain::exitProgram);

    QMenu *mnuEdit = menuBar()->addMenu(QStringLiteral("Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    item(mnuEdit, "mnuRndPattern", QStringLiteral("Random Pattern"), &frmMain::showRandomPattern);
    item(mnuEdit, "mnuAdvProp", QStringLiteral("Advanced Properties"), &frmMain::showAdvancedProperties);
    item(mnuEdit, "mnuSetName", QStringLiteral("Set Name"), &frmMain::promptForName);
    item(mnuEdit, "mnuEvent", QStringLiteral("Add Event"), &frmMain::addEventForSelectedCell);

    QMenu *mnuHelp = menuBar()->addMenu(QStringLiteral("Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    item(mnuHelp, "mnuHlp", QStringLiteral("Help"), &frmMain::showHelp);
    mnuHelp->addSeparator();
    item(mnuHelp, "mnuAbout", QStringLiteral("About"), &frmMain::showAbout);
}

// Reads into a copy of the map, which NewMap has reset: what was read takes
// its place, and the cells read are drawn before a failure is shown.
void frmMain::LoadMap(const QString &Filename)
{
    // ReadMapFile works on this copy, so whatever it does not fill in keeps the value it had in
    // the current map.
    TileMap read = CurrentMap();
    const MapResult result = ReadMapFile(Filename, read);
    // This happens on failure too, so a partly read map stays. If reading stops after 40 cells,
    // cellsRead is 40 and cells 0 to 39 are drawn below.
    ReplaceMap(read);
    for (qint16 i = 0; i < result.cellsRead; ++i)
        DrawCell(i);
    // The box is modal, so the drawing has to come before it. Returning here leaves the window
    // title and the name label as they were.
    if (!result.ok()) {
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), ReadFailureText(result));
        return;
    }
    SetPlainWindowTitle(this, MapWindowTitle(MapName));
    lblName->setCaption(QStringLiteral("Name: ") + MapName);
}

// Returns false when writing failed, by which time the user has already closed the error box.
bool frmMain::SaveMap(const QString &Filename)
{
    const MapResult result = WriteMapFile(Filename, CurrentMap());
    if (!result.ok())
        ShowMessageBox(this, QMessageBox::Critical, QStringLiteral("Error"), SaveFailureText(result));
    return result.ok();
}

void frmMain::openMap()
{
    cm1.Filter = MapFilter;
    if (cm1.ShowOpen(this))
        OpenMapFile(cm1.FileName);
}

// The order matters: LoadMap starts from a copy of the current map, so without NewMap first, cells
// that the file does not deliver would keep the contents of the previous map.
void frmMain::OpenMapFile(const QString &Filename)
{
    NewMap();
    LoadMap(Filename);
}

void frmMain::saveMap()
{
    // Open and Save use the same dialog object, so each sets the filter itself and does not rely
    // on what the other left there.
    cm1.Filter = MapFilter;
    if (cm1.ShowSave(this))
        SaveMap(cm1.FileName);
}

// Ends the program at once: every window closes, nothing is asked, and a fill
// that is running stops at its next step.
void frmMain::exitProgram()
{
    // Set before the windows close, so that code running during the closing already finds the flag
    // true.
    m_closed = true;
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

void frmMain::promptForName()
{
    const QString typed = PlatformDialogs::current().inputText(this, QStringLiteral("Enter a name for the map."),
                                                               QStringLiteral("Enter name"));
    // Cancel and an empty entry both arrive as an empty text and give the map the name "Noname".
    SetMapName(typed.isEmpty() ? QStringLiteral("Noname") : typed);
    lblName->setCaption(QStringLiteral("Name: ") + MapName);
}

void frmMain::showHelp()
{
    ShowToolWindow(m_help);
}

void frmMain::showAbout()
{
    // One arg() call fills all the places, and the authors appear twice because %2 occurs in both
    // the first and the last line.
    const QString text = QStringLiteral("%1 by %2 - visit our web site for more games: %3\n"
                                        "For Tilebased games\n"
                                        "Copyright (C) %4 %2")
                             .arg(Credits::Product, Credits::Authors, Credits::WebSite, Credits::Year);
    ShowMessageBox(this, QMessageBox::Information, QStringLiteral("About"), text);
}

void frmMain::showRandomPattern()
{
    // The main window passes itself along to the random pattern window.
    ShowToolWindow(m_random, *this);
}

void frmMain::showAdvancedProperties()
{
    ShowToolWindow(m_advanced);
}

// The selected cell is the number after the first ":" of the selected-cell label.
void frmMain::addEventForSelectedCell()
{
    const QString caption = lblSelTile->text();
    bool ok = false;
    // For "Selected Tile: 37" the colon is at position 13, mid(14) gives " 37", and trimming
    // leaves 37. Without a colon indexOf gives -1, so the whole caption is tried as a number, and
    // ok turns false if it is not one.
    const int index = caption.mid(caption.indexOf(u':') + 1).trimmed().toInt(&ok);
    // The range is checked while the number is still an int: a cast to qint16 first would turn
    // 65536 into 0, a valid cell. OpenEventDialog indexes the map with the result unchecked.
    if (ok && index >= 0 && index < CellCount)
        OpenEventDialog(qint16(index));
}
