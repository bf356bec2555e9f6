#!/usr/bin/env python3
"""Reads the running program through AT-SPI, as a screen reader does, and
uses it as a blind user would: every input, button and link of the
calculator has a name, a result reads as its row, year and figure and
follows the figures, the filter window's fields are named, and the print
preview's page offers its text. Objects are read in the screen's order,
descriptions and texts are plain text, and the period list reads its item
(text and selected item) and is heard when a key or the mouse changes it.

Usage: read_with_screen_reader.py PID
The program (PID) runs on $DISPLAY with Qt's accessibility on, inside the
same D-Bus session. Keys are typed with xdotool. Exit status 0 when all is
well; 1 with the faults found.
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PID = int(sys.argv[1])
faults = []


def fault(text):
    faults.append(text)
    print("FAULT: " + text, flush=True)


def describe(node, depth=0):
    """The tree under node, one object a line, for a failure's report."""
    lines = ["%s%s %r %s %r" % ("  " * depth, node.getRoleName(), node.name, node.get_interfaces(), (node.description or "")[:40])]
    for child in node:
        if child is not None:
            lines += describe(child, depth + 1)
    return lines


def wait_for(what, probe, seconds=30, tree=None):
    """Calls probe until it gives something; a guard against hanging."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = probe()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.1)
    report = ["gave up waiting for " + what] + faults
    if tree is not None:
        report += describe(tree)
    raise SystemExit("\n".join(report))


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.get_process_id() == PID:
            return app
    return None


def walk(node):
    yield node
    for child in node:
        if child is not None:
            yield from walk(child)


def frame(title, whole=False):
    app = application()
    if app is None:
        return None
    for window in app:
        name = (window.name or "") if window is not None else ""
        if (name == title if whole else title in name) and \
                window.getState().contains(pyatspi.STATE_SHOWING):
            return window
    return None


def named(window, role, name):
    for node in walk(window):
        if node.getRole() == role and node.name == name:
            return node
    return None


def states(node):
    state = node.getState()
    return {s for s in (pyatspi.STATE_FOCUSABLE, pyatspi.STATE_FOCUSED) if state.contains(s)}


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("press", "click", "Press"):
            action.doAction(i)
            return
    fault("%s %r offers no press action" % (node.getRoleName(), node.name))


def centre(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x + extents.width // 2, extents.y + extents.height // 2


def xdotool(*args):
    subprocess.run(["xdotool"] + list(args), check=True)


def plain_text_faults(window):
    """Names, descriptions and texts are plain text: no markup, no hard
    blanks, no mnemonic's '&'."""
    for node in walk(window):
        texts = [node.name or ""]
        if node.getRole() != pyatspi.ROLE_IMAGE:  # a picture's description is its text (the page's lines)
            texts.append(node.description or "")
        if node.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_COMBO_BOX) and "Text" in node.get_interfaces():
            texts.append(node.queryText().getText(0, -1))
        for text in texts:
            if "<" in text or "\xa0" in text or "&" in text.replace("&&", "") or "\n" in text.strip():
                fault("%s %r reads %r" % (node.getRoleName(), node.name, text[:60]))


events = []


def heard(event):
    events.append((event.type, event.source.name if event.source else None))


def heard_all(*expected):
    """Whether the expected events arrive (within a guard against hanging)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + 10
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        if all(e in events for e in expected):
            return True
        time.sleep(0.02)
    return False


# --- The calculator
calculator = wait_for("the calculator window", lambda: frame("Income Calculator"))

inputs = [
    "Period", "Times", "Age Range", "Medical Aid Dependants", "Basic Salary", "Commission", "Overtime",
    "Fringe Benefits Incl. Medical", "Bonus", "Travel Allowance", "Company Vehicle Value",
    "Pension Contributions", "Retirement Annuity Contributions", "Employee Medical Contributions",
]
field_roles = (pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SPIN_BUTTON)
for name in inputs:
    fields = [n for n in walk(calculator) if n.getRole() in field_roles and n.name == name]
    if not fields:
        fault("no input named %r" % name)
    elif not any(pyatspi.STATE_FOCUSABLE in states(f) for f in fields):
        fault("the input %r is not focusable" % name)
for name in ("Clear", "Print", "Close"):
    if named(calculator, pyatspi.ROLE_PUSH_BUTTON, name) is None:
        fault("no button named %r" % name)
help_button = [n for n in walk(calculator) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and
               (n.name or "").startswith("The Fringe Benefit Value is calculated at")]
if not help_button:
    fault("the help button beside the vehicle value is not named after its tooltip")
for address in ("www.dorvanel.example", "info@dorvanel.example"):
    if named(calculator, pyatspi.ROLE_LINK, address) is None:
        fault("no link named %r" % address)
for text in ("Basic Salary :", "Taxable Income", "Income", "2024"):
    if named(calculator, pyatspi.ROLE_LABEL, text) is None:
        fault("no text %r" % text)
unnamed = [n.getRoleName() for n in walk(calculator) if n is not calculator and not n.name]
if unnamed:
    fault("%d objects of the calculator have no name: %s" % (len(unnamed), ", ".join(sorted(set(unnamed)))))
plain_text_faults(calculator)

# The reading order is the screen's: panel by panel, line by line, whatever
# order the window made its controls in.
order = [n.name for n in calculator]
for before, after in (("Period", "Times"), ("Times", "Age Range"), ("Medical Aid Dependants", "Basic Salary"),
                      ("Company Vehicle Value", "Pension Contributions"), ("Employee Medical Contributions", "2022"),
                      ("2024", "Taxable Income"), ("Taxable Income", "Taxable Income 2022: 0.00"),
                      ("Taxable Income 2024: 0.00", "Allowable Deductions"), ("Clear", "Print"), ("Print", "Close")):
    if before not in order or after not in order or order.index(before) > order.index(after):
        fault("%r is not read before %r: %s" % (before, after, order))

# The focus: where the runtime put it, reported as focused.
focused = wait_for("the window to have the keyboard",
                   lambda: [n for n in walk(calculator) if pyatspi.STATE_FOCUSED in states(n)], tree=calculator)
if len(focused) != 1 or pyatspi.STATE_FOCUSABLE not in states(focused[0]):
    fault("expected one focused, focusable object, found %s" % [(n.getRoleName(), n.name) for n in focused])

# The period list, reached by the keyboard: its item is its value and its
# text, selected in its list, and a key that changes it is heard.
period = named(calculator, pyatspi.ROLE_COMBO_BOX, "Period")


def shown_item(combo):
    selected = [n.name.strip() for n in walk(combo) if n.getRole() == pyatspi.ROLE_LIST_ITEM and
                n.getState().contains(pyatspi.STATE_SELECTED)]
    text = combo.queryText().getText(0, -1) if "Text" in combo.get_interfaces() else None
    return text, selected


if shown_item(period) != ("Monthly", ["Monthly"]):
    fault("the period list reads %r (its text and selected items), not Monthly" % (shown_item(period),))
for kind in ("object:selection-changed", "object:text-changed", "object:state-changed:selected",
             "object:property-change:accessible-value"):  # what a screen reader listens to
    pyatspi.Registry.registerEventListener(heard, kind)
xdotool("key", "shift+Tab", "shift+Tab", "shift+Tab")
wait_for("the focus in the period list", lambda: pyatspi.STATE_FOCUSED in states(period))
xdotool("key", "Down")
wait_for("the period list to read Annual", lambda: shown_item(period) == ("Annual", ["Annual"]))
if not heard_all(("object:selection-changed", "Period"), ("object:text-changed:insert", "Period")):
    fault("a new period is not heard: %s" % events)
xdotool("key", "Up")
wait_for("the period list to read Monthly", lambda: shown_item(period) == ("Monthly", ["Monthly"]))
# The mouse: the list opened, Weekly clicked.
x, y = centre(period)
xdotool("mousemove", str(x), str(y), "click", "1")
weekly = wait_for("the open list's Weekly", lambda: [n for n in walk(period) if n.getRole() == pyatspi.ROLE_LIST_ITEM and
                                                    n.name.strip() == "Weekly" and
                                                    n.getState().contains(pyatspi.STATE_SHOWING)])[0]
del events[:]
x, y = centre(weekly)
xdotool("mousemove", str(x), str(y), "click", "1")
wait_for("the period list to read Weekly", lambda: shown_item(period) == ("Weekly", ["Weekly"]))
if not heard_all(("object:selection-changed", "Period")):
    fault("a period chosen by the mouse is not heard: %s" % events)
xdotool("key", "Down")
wait_for("the period list to read Monthly", lambda: shown_item(period) == ("Monthly", ["Monthly"]))
# Opened, another item highlighted, closed by Escape: still Monthly.
x, y = centre(period)
xdotool("mousemove", str(x), str(y), "click", "1")
wait_for("the open list", lambda: period.getState().contains(pyatspi.STATE_EXPANDED))
xdotool("key", "Down")
xdotool("key", "Escape")
wait_for("the list to close", lambda: not period.getState().contains(pyatspi.STATE_EXPANDED))
if shown_item(period) != ("Monthly", ["Monthly"]):
    fault("after Escape the period list reads %r" % (shown_item(period),))

# A basic salary typed into its field, and the result that follows it.
salary = [n for n in walk(calculator) if n.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and
          n.name == "Basic Salary"]
if not salary:
    raise SystemExit("cannot find the basic salary's entry to type into\n" + "\n".join(faults))
salary = salary[0]
x, y = centre(salary)
xdotool("mousemove", str(x), str(y), "click", "1")
wait_for("the focus in the basic salary", lambda: pyatspi.STATE_FOCUSED in states(salary))
xdotool("key", "ctrl+a")
xdotool("type", "--delay", "30", "20000")
xdotool("key", "Tab")
result = wait_for("the taxable income of 2024",
                  lambda: named(calculator, pyatspi.ROLE_LABEL, "Taxable Income 2024: 20,000.00"))
print("read: " + result.name, flush=True)
for name in ("PAYE 2022: 2,449.17", "Nett Cash Income 2023: 17,498.30", "Allowable Deductions 2022: 0.00"):
    if named(calculator, pyatspi.ROLE_LABEL, name) is None:
        fault("no result reads %r" % name)

# --- The filter window: Print, through the button's own action.
press(named(calculator, pyatspi.ROLE_PUSH_BUTTON, "Print"))
filter_window = wait_for("the filter window", lambda: frame("Window", whole=True))
plain_text_faults(filter_window)
for name in ("Header line 1", "Header line 2", "Tax Year"):
    if not [n for n in walk(filter_window) if n.getRole() in field_roles and n.name == name]:
        fault("no input named %r in the filter window" % name)
for name in ("OK", "Cancel"):
    if named(filter_window, pyatspi.ROLE_PUSH_BUTTON, name) is None:
        fault("no button named %r in the filter window" % name)

# --- The preview: its page offers the report's text.
press(named(filter_window, pyatspi.ROLE_PUSH_BUTTON, "OK"))
preview = wait_for("the print preview", lambda: frame("Preview"), 60)


def page_text():
    page = named(preview, pyatspi.ROLE_IMAGE, "Page")
    return page.queryText().getText(0, -1) if page is not None else None


text = wait_for("the page's text", page_text, tree=preview)
plain_text_faults(preview)
if named(preview, pyatspi.ROLE_LABEL, "Zoom:") is None:
    fault("the preview has no text 'Zoom:'")
for part in ("Tax Details", "20,000.00"):
    if part not in text:
        fault("the preview's page text lacks %r: %r" % (part, text[:300]))
print("page: " + " | ".join(text.splitlines()[:3]), flush=True)
press(named(preview, pyatspi.ROLE_PUSH_BUTTON, "Exit"))
wait_for("the preview to close", lambda: frame("Preview") is None)

# --- The figures follow the inputs: Clear empties them.
press(named(calculator, pyatspi.ROLE_PUSH_BUTTON, "Clear"))
wait_for("the taxable income after Clear", lambda: named(calculator, pyatspi.ROLE_LABEL, "Taxable Income 2024: 0.00"))

if faults:
    print("%d faults" % len(faults))
    sys.exit(1)
print("the calculator, the filter window and the preview read as they should")
