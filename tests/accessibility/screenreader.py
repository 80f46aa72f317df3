"""The editor as a screen reader meets it, through AT-SPI.

Starts the editor, opens each of its windows through its menus with AT-SPI
actions, as an assistive tool would, and walks the accessible tree of every
window: each control must have a role and a name (its caption; for a picture,
what it shows), and the menus must show their items by name. With --merge,
walks the merge window on the four files instead, and quits it through its
menu and its question. Prints one line per fault and exits 1 if there is any.

    screenreader.py PROGRAM
    screenreader.py PROGRAM --merge BASE OURS THEIRS MERGED

screenreader.sh runs it on a private X screen and D-Bus session.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

MENUS = {
    "Main": ["New Map", "Open Map", "Save Map", "Exit"],
    "Edit": ["Random Pattern", "Advanced Properties", "Set Name", "Add Event"],
    "Help": ["Help", "About"],
}

MERGE_MENUS = {
    "Merge": ["Save and finish", "Quit"],
    "Edit": ["Undo", "Redo"],
    "Go": ["Next conflict left", "Previous conflict left"],
    "Take": ["The cell from base", "The cell from ours", "The cell from theirs",
             "The field from base", "The field from ours", "The field from theirs",
             "Every conflict left from base", "Every conflict left from ours", "Every conflict left from theirs"],
}

# Menu items that open a window of their own; the modal ones do not answer
# the action until their window is closed.
WINDOWS = [("Random Pattern", False), ("Advanced Properties", False), ("Add Event", False),
           ("Help", False), ("About", True), ("Set Name", True)]

# Roles that only group other objects or fill space: they need no name of
# their own. A named filler is a control that lacks its role.
GROUPS = {"filler", "panel", "menu bar", "popup menu", "scroll pane", "viewport"}
WINDOW_ROLES = {"frame", "dialog", "alert", "window"}
# Roles that say nothing: no control may have them.
NO_ROLE = {"invalid", "unknown", "redundant object"}

faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text, flush=True)


def wait_for(find, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.05)
    raise SystemExit("Gave up waiting for " + what)


def children(accessible):
    return [accessible.getChildAtIndex(k) for k in range(accessible.childCount)]


def editor():
    for application in children(pyatspi.Registry.getDesktop(0)):
        if application is not None and application.name == "Tessellon" and application.childCount:
            return application
    return None


def describe(accessible):
    return "[%s] %r" % (accessible.getRoleName(), accessible.name)


def shown(accessible):
    return accessible.getState().contains(pyatspi.STATE_VISIBLE)


# What a screen reader can reach: the objects on screen. Closed menus are
# walked apart.
def check_tree(accessible, path):
    if not shown(accessible):
        return
    role = accessible.getRoleName()
    here = path + " > " + describe(accessible)
    if role in NO_ROLE:
        fault("no role: " + here)
    kids = children(accessible)
    named = bool(accessible.name.strip())
    if not named and role != "separator" and role not in GROUPS:
        fault("no name: " + here)
    if named and role == "filler":
        fault("no role: " + here)
    for kid in kids:
        check_tree(kid, here)


def check_menus(window, expected=MENUS):
    bars = [kid for kid in children(window) if kid.getRoleName() == "menu bar"]
    if len(bars) != 1:
        fault("%d menu bars in the window" % len(bars))
        return {}
    found = {}
    commands = {}
    for menu in children(bars[0]):
        popups = [kid for kid in children(menu) if kid.getRoleName() == "popup menu"]
        items = [item for popup in popups for item in children(popup) if item.getRoleName() == "menu item"]
        found[menu.name] = [item.name for item in items]
        commands.update((item.name, item) for item in items)
    if found != expected:
        fault("menus %r, expected %r" % (found, expected))
    return commands


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(k) for k in range(action.nActions)]
    action.doAction(names.index("Press"))


def press_modal(item):
    # The action returns once the modal window closes; it is not waited for.
    Atspi.set_timeout(500, -1)
    try:
        press(item)
    except Exception:
        pass
    finally:
        Atspi.set_timeout(25000, -1)


def windows(application):
    # A window that closes while it is listed is gone, not a fault.
    found = {}
    for window in children(application):
        try:
            if window is not None:
                found[(window.getRoleName(), window.name)] = window
        except GLib.GError:
            pass
    return found


def buttons(accessible):
    if accessible.getRoleName() == "push button":
        yield accessible
    for kid in children(accessible):
        yield from buttons(kid)


def walk_merge_window(application, process):
    window = wait_for(lambda: children(application), "the merge window")[0]
    print("walked the merge window: " + describe(window), flush=True)
    if window.getRoleName() not in WINDOW_ROLES:
        fault("not a window: " + describe(window))
    check_tree(window, "merge window")
    items = check_menus(window, MERGE_MENUS)
    if "Quit" not in items:
        raise SystemExit("No Quit in the merge window's menus")
    before = windows(application)
    press_modal(items["Quit"])
    question = wait_for(lambda: [w for key, w in windows(application).items() if key not in before],
                        "the question of Quit")[0]
    check_tree(question, "the question of Quit")
    quit_buttons = [b for b in buttons(question) if b.name.startswith("Quit")]
    if not quit_buttons:
        raise SystemExit("No button quits the merge window")
    press(quit_buttons[0])
    if process.wait(timeout=20) != 1:
        fault("Quit with conflicts left ended the merge window with status %d" % process.returncode)


def walk_editor(application, process):
    main_window = wait_for(lambda: [w for w in children(application) if w.getRoleName() == "frame"],
                           "the main window")[0]
    check_tree(main_window, "main window")
    items = check_menus(main_window)

    for name, modal in WINDOWS:
        if name not in items:
            fault("no menu item " + name)
            continue
        before = windows(application)
        if modal:
            press_modal(items[name])
        else:
            press(items[name])
        opened = wait_for(lambda: [w for key, w in windows(application).items() if key not in before],
                          "the window of " + name)[0]
        print("walked %s: %s" % (name, describe(opened)), flush=True)
        if opened.getRoleName() not in WINDOW_ROLES:
            fault("not a window: " + describe(opened))
        check_tree(opened, name)
        if modal:
            closers = [b for b in buttons(opened) if b.name in ("OK", "Cancel")]
            if not closers:
                raise SystemExit("No button closes the window of " + name)
            press(closers[-1])
            wait_for(lambda: windows(application).keys() == before.keys(), "the window of %s to close" % name)

    press(items["Exit"])
    if process.wait(timeout=20) != 0:
        fault("Exit ended the editor with status %d" % process.returncode)


def main():
    program = sys.argv[1]
    merge = sys.argv[2:]
    started = time.monotonic()
    process = subprocess.Popen([program] + merge)
    try:
        application = wait_for(editor, "the program on the accessibility bus")
        if merge:
            walk_merge_window(application, process)
        else:
            walk_editor(application, process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("%d faults, %.1f s" % (len(faults), time.monotonic() - started))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
