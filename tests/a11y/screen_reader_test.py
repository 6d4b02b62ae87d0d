"""Drives Zone Remote through the AT-SPI bus as a screen reader does, and checks what amp-sim
received. Run by run.sh inside a private D-Bus session; prints 'N passed, N failed'."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

BUILD, WORK = sys.argv[1], sys.argv[2]
AMP = "127.0.77.1"
STORE = os.path.join(WORK, "settings.db")
AMP_LOG = os.path.join(WORK, "amp-sim.log")

passed = 0
failures = []
# What a screen reader was told of as it appeared: (role, name), in order.
appeared = []
# Where a screen reader was told the keyboard went: (role, name), in order.
focused = []


def check(condition, what):
    global passed
    if condition:
        passed += 1
    else:
        failures.append(what)
        print("FAILED: " + what, flush=True)


def pump():
    """Hands the bus's events that have come in to their listeners."""
    while GLib.MainContext.default().iteration(False):
        pass


def wait_for(condition, seconds=10.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        pump()
        if condition():
            return True
        time.sleep(0.05)
    pump()
    return condition()


def heard(event):
    if event.detail1 != 1:
        return
    try:
        appeared.append((event.source.getRoleName(), event.source.name))
    except GLib.Error:
        pass  # gone again before it was asked, as a closed sheet's controls are


def heard_focus(event):
    try:
        focused.append((event.source.getRoleName(), event.source.name))
    except GLib.Error:
        pass


def told(prefixes):
    """A notification that starts with one of `prefixes` was spoken as it appeared."""
    return any(role == "notification" and name.startswith(prefixes) for role, name in appeared)


def received():
    with open(AMP_LOG, encoding="utf-8") as log:
        return [line.split(": ", 1)[1].rstrip("\n") for line in log if ": " in line]


def states(node):
    # Asked afresh each time, not from the client's cache.
    node.clearCache()
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def shown(node):
    """What a reader meets on the screen now: every node under `node`, also those scrolled out
    of the window, which a reader reaches by moving on."""
    found = []
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None or "defunct" in states(child):
            continue
        found.append(child)
        found.extend(shown(child))
    return found


def find(app, role, name):
    for node in shown(app):
        if node.getRoleName() == role and node.name == name:
            return node
    return None


def wait_node(app, role, name, seconds=10.0):
    node = None

    def there():
        nonlocal node
        node = find(app, role, name)
        return node is not None

    wait_for(there, seconds)
    return node


def press(node):
    actions = node.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Press":
            actions.doAction(index)
            return
    raise AssertionError("no Press action on " + node.name)


# Every control and text a reader meets has a role a reader knows and a name; controls say
# whether they can act.
READABLE = {"push button", "slider", "label", "text", "heading", "dialog", "notification"}


def check_readable(app, where):
    nodes = shown(app)
    check(len(nodes) > 10, where + ": the reader meets the screen's controls")
    for node in nodes:
        role = node.getRoleName()
        if role in ("frame", "filler", "panel"):
            continue
        check(role in READABLE, "%s: %r has the role %s" % (where, node.name, role))
        check(node.name.strip() != "", "%s: a %s has a name" % (where, role))
        if role in ("push button", "slider"):
            check("focusable" in states(node) or "enabled" not in states(node),
                  "%s: %r takes the focus or reports disabled" % (where, node.name))


def start_amp():
    return subprocess.Popen([os.path.join(BUILD, "sim/amp-sim"), "--bind", AMP, "--log"],
                            stdout=open(AMP_LOG, "a"), stderr=subprocess.STDOUT)


def start():
    subprocess.run([os.path.join(BUILD, "headless/zone-remote-headless"), "--store", STORE,
                    "--seed", "IP_CK=" + AMP, "--seed", "mobile_phone_IP=" + AMP,
                    "--seed", "min_bt12=Porch", "--seed", "source14=Tuner",
                    "--seed", "live_refresh=0"],
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    amp = start_amp()
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QUICK_BACKEND="software",
               QT_QPA_PLATFORM="xcb", ZONE_REMOTE_LOOPBACK_ONLY="1")
    app = subprocess.Popen([os.path.join(BUILD, "ui/zone-remote"), "--store", STORE,
                            "--phone-address", AMP], env=env,
                           stdout=open(os.path.join(WORK, "app.log"), "w"),
                           stderr=subprocess.STDOUT)
    return amp, app


def application():
    found = None

    def listed():
        nonlocal found
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            child = desktop.getChildAtIndex(index)
            if child is not None and child.name == "zone-remote":
                found = child
                return True
        return False

    wait_for(listed, 20)
    return found


def main_screen(app):
    # Zone 1 is off: its status has disabled the volume slider.
    volume = wait_node(app, "slider", "Volume")
    check(volume is not None, "the volume slider is read as a slider named Volume")
    check(wait_for(lambda: "enabled" not in states(volume)), "the volume of an off zone is disabled")
    check_readable(app, "main screen")
    for role, name, state in [("push button", "Zone 1 of MASTER, off", "selected"),
                              ("push button", "Unit MASTER", "selected"),
                              ("push button", "6 ZONES for MASTER", "checked")]:
        # A zone's name says its power once its answer is shown, which may come a frame after
        # the slider's state.
        check(wait_for(lambda: (node := find(app, role, name)) is not None
                       and state in states(node)), "%s reads as %s" % (name, state))
    for role, name in [("label", "VOLUME"), ("label", "Volume level 10"), ("label", "AMPLIFIER"),
                       ("label", AMP), ("label", "MORE")]:
        check(find(app, role, name) is not None, "the text %r is read" % name)
    power = find(app, "push button", "POWER")
    check("checked" not in states(power), "POWER of an off zone is not checked")
    value = volume.queryValue()
    check((value.minimumValue, value.maximumValue, value.minimumIncrement) == (0, 38, 1),
          "the volume slider's range is 0 to 38 in whole steps")

    # Half a second after its start the app asks the selected zone again, twice; pressed before
    # that, zone 2 would be asked instead, after the presses below that must send nothing.
    check(wait_for(lambda: received().count("?11") >= 3),
          "the start's refresh asks zone 1 again: %r" % received())

    # Zone 2 is off too: once its status is in, what depends on power is disabled.
    zone2 = find(app, "push button", "Zone 2 of MASTER, Porch")
    press(zone2)
    check(wait_for(lambda: "?12" in received()), "zone 2 pressed through the bus sends ?12")
    check(wait_for(lambda: "selected" in states(zone2)), "zone 2 then reads as selected")
    mute = find(app, "push button", "MUTE")
    check(wait_for(lambda: "enabled" not in states(mute)), "MUTE of an off zone reads as disabled")

    # A disabled control does nothing, whatever the reader asks.
    sent = len(received())
    press(mute)
    press(find(app, "push button", "Tone"))
    value.currentValue = 25
    time.sleep(0.5)
    check(received()[sent:] == [], "a press of MUTE and Tone and a value on the disabled volume "
          "slider send nothing: %r" % received()[sent:])
    check(find(app, "dialog", "Tone") is None, "the disabled Tone button opens nothing")

    press(power)
    check(wait_for(lambda: "<12PR01" in received()), "POWER pressed through the bus sends <12PR01")
    check(wait_for(lambda: "checked" in states(power)), "POWER reads as checked once the zone is on")
    check(wait_for(lambda: "enabled" in states(volume)), "the volume is enabled once the zone is on")
    value.currentValue = 25
    check(wait_for(lambda: "<12VO25" in received()), "volume 25 set through the bus sends <12VO25")
    check(wait_node(app, "label", "Volume level 25") is not None, "the level shown follows")
    check(volume.queryValue().currentValue == 25, "the slider reads 25")
    actions = volume.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Increase":
            actions.doAction(index)
    check(wait_for(lambda: "<12VO26" in received()), "Increase through the bus sends <12VO26")


def focus_moves(app):
    # Each move is told once: a reader says the control it lands on once.
    for role, name in [("push button", "Unit SLAVE 1"), ("push button", "POWER"),
                       ("slider", "Volume"), ("text", "Address, e.g. 127.0.0.1"),
                       ("push button", "Names of the amplifier and its units")]:
        node = find(app, role, name)
        focused.clear()
        node.queryComponent().grabFocus()
        check(wait_for(lambda: "focused" in states(node)), "%s takes the focus" % name)
        time.sleep(0.2)
        pump()
        check(focused == [(role, name)], "the focus on %s is told once: %r" % (name, focused))


def source_sheet(app):
    focused.clear()
    press(find(app, "push button", "Source"))
    sheet = wait_node(app, "dialog", "Source")
    check(sheet is not None, "the source panel is read as a dialog named Source")
    # The keyboard goes into the sheet in one move, to its first control after Close.
    wait_for(lambda: focused != [])
    time.sleep(0.2)
    pump()
    check(focused == [("push button", "Source 1")], "opening the sheet tells one focus: %r" % focused)
    check_readable(app, "source panel")
    tuner = find(app, "push button", "Source 4, Tuner")
    check(tuner is not None, "source 4 is read with its name, Tuner")
    first = find(app, "push button", "Source 1")
    check(first is not None and "checked" in states(first), "the source playing reads as checked")
    check(find(app, "label", "NOW PLAYING") is not None, "NOW PLAYING is read")
    field = find(app, "text", "Name of source 4")
    check(field is not None and field.queryText().getText(0, -1) == "Tuner",
          "the field for source 4's name is read as such, with the name it holds")
    press(tuner)
    check(wait_for(lambda: "<12CH04" in received()), "source 4 pressed through the bus sends <12CH04")
    check(wait_for(lambda: "checked" in states(tuner)), "source 4 then reads as checked")
    press(find(app, "push button", "Close Source"))
    check(wait_for(lambda: find(app, "dialog", "Source") is None), "Close closes the sheet")


def tone_sheet(app):
    press(find(app, "push button", "Tone"))
    check(wait_node(app, "dialog", "Tone") is not None, "the tone panel is read as a dialog")
    # The number alone does not say where the middle is: the slider tells what it means.
    balance = find(app, "slider", "BALANCE")
    treble = find(app, "slider", "TREBLE")
    check(balance is not None and balance.description == "CENTRE", "BALANCE at 10 reads CENTRE")
    check(treble is not None and treble.description == "FLAT", "TREBLE at 7 reads FLAT")
    actions = balance.queryAction()
    for index in range(actions.nActions):
        if actions.getName(index) == "Increase":
            actions.doAction(index)
    check(wait_for(lambda: "<12BL11" in received()), "Increase on BALANCE sends <12BL11")
    check(wait_for(lambda: (balance.clearCache() or balance.description) == "RIGHT 1"),
          "BALANCE then reads RIGHT 1")
    press(find(app, "push button", "Close Tone"))
    check(wait_for(lambda: find(app, "dialog", "Tone") is None), "Close closes the tone panel")


def overview(app):
    press(find(app, "push button", "Overview"))
    check(wait_node(app, "heading", "Overview") is not None, "the overview's title is a heading")
    check_readable(app, "overview")
    for name in ["DEVICE", "SOURCES", "SEARCH RESULTS", "SAVED CONNECTIONS", "THIS PHONE"]:
        check(find(app, "label", name) is not None, "the overview reads %s" % name)
    check(find(app, "push button", "‹ Back") is not None, "the overview's Back button is read")


def notice(app, amp):
    press(find(app, "push button", "‹ Back"))
    power = wait_node(app, "push button", "POWER")
    check(power is not None, "Back returns to the main screen")
    amp.terminate()
    amp.wait(10)
    notice = None
    failed = ("Not sent", "Not connected")

    def shows():
        nonlocal notice
        for node in shown(app):
            if node.getRoleName() == "notification" and node.name.startswith(failed):
                notice = node
                return True
        return False

    # The link's end may take a moment to be seen; each press that fails adds to one notice.
    check(wait_for(lambda: press(power) or shows()),
          "a press that cannot reach the amplifier is read as a notification that says so")
    check(wait_for(lambda: told(failed)), "the notice was spoken as it appeared: %r" % appeared)
    check(wait_for(lambda: told(("Connection lost",))), "the lost link was spoken: %r" % appeared)
    if notice is not None:
        dismiss = find(app, "push button", "Dismiss the notice")
        check(dismiss is not None, "the notice can be dismissed through the bus")
        press(dismiss)
        check(wait_for(lambda: not shows()), "a dismissed notice is gone")

    # Spoken once for every try: a link that tries again and again is told of once.
    check(wait_for(lambda: find(app, "push button", "Try now") is not None
                   and "showing" in states(find(app, "push button", "Try now")), 20),
          "Try now is offered while the link is lost")
    check(sum(name.startswith("Connection lost") for _, name in appeared) == 1,
          "the lost link was spoken once: %r" % appeared)
    return start_amp()


def scanned():
    return sum(name == "1 device found" for _, name in appeared)


def takes_focus(node, what):
    node.queryComponent().grabFocus()
    check(wait_for(lambda: "focused" in states(node)), what + " takes the focus")


def reconnect(app):
    spoken = sum(name.startswith("Connected to") for _, name in appeared)
    takes_focus(find(app, "push button", "Connect"), "the strip's Connect")
    focused.clear()
    press(find(app, "push button", "Try now"))
    check(wait_for(lambda: sum(name.startswith("Connected to") for _, name in appeared) > spoken),
          "the link back up was spoken: %r" % appeared)
    names = ("push button", "Names of the amplifier and its units")
    check(wait_for(lambda: focused == [names]),
          "the keyboard went on from the strip, and the reader was told: %r" % focused)
    check("focused" in states(find(app, *names)), "the control told of has the focus")


def scan_and_search(app):
    # Each changes its text once at its end, which a reader cannot see come.
    scans = scanned()
    press(find(app, "push button", "Scan all"))
    check(wait_node(app, "dialog", "Every amplifier here") is not None, "Scan all opens its sheet")
    check(wait_for(lambda: scanned() > scans, 30), "the scan's end was spoken: %r" % appeared)
    check(find(app, "label", "Scanned 254 of 254 addresses") is not None,
          "the scan's count is read with what it counts")
    press(find(app, "push button", "Close Every amplifier here"))
    check(wait_for(lambda: find(app, "dialog", "Every amplifier here") is None), "Close closes it")
    press(find(app, "push button", "Search"))
    start_search = wait_node(app, "push button", "Start the search")
    check(start_search is not None, "Search opens its confirmation")
    press(start_search)
    check(wait_for(lambda: told(("Search finished: 1 found",)), 60),
          "the search's end was spoken: %r" % appeared)
    check(sum(name == "Search finished: 1 found" for _, name in appeared) == 1,
          "the search's end was spoken once: %r" % appeared)


def strip_scan(app):
    for title in ("Search this network", "This phone"):
        if wait_node(app, "dialog", title, 2) is not None:
            press(find(app, "push button", "Close " + title))
            check(wait_for(lambda: find(app, "dialog", title) is None), "Close closes " + title)
    # The strip's Scan all turns itself off as it opens its sheet. The keyboard goes into the
    # sheet; the strip it falls from on the way is not told as if it had the focus, nor is the
    # sheet when Cancel turns off at the scan's end.
    scans = scanned()
    takes_focus(find(app, "push button", "Scan all"), "the strip's Scan all")
    focused.clear()
    press(find(app, "push button", "Scan all"))
    check(wait_for(lambda: scanned() > scans, 30), "the scan's end was spoken: %r" % appeared)
    time.sleep(0.3)
    pump()
    controls = [node for node in shown(find(app, "dialog", "Every amplifier here"))
                if node.getRoleName() == "push button"]
    check(any("focused" in states(node) for node in controls),
          "the keyboard is on a control of the sheet once the scan has ended")
    names = {node.name for node in controls}
    check(focused != [] and all(role == "push button" and name in names for role, name in focused),
          "only the sheet's controls are told as focused: %r" % focused)
    press(find(app, "push button", "Close Every amplifier here"))
    check(wait_for(lambda: find(app, "dialog", "Every amplifier here") is None), "Close closes it")


pyatspi.Registry.registerEventListener(heard, "object:state-changed:showing")
pyatspi.Registry.registerEventListener(heard_focus, "focus:")
amp, app_process = start()
try:
    app = application()
    check(app is not None, "the app is on the accessibility bus")
    if app is not None:
        main_screen(app)
        focus_moves(app)
        source_sheet(app)
        tone_sheet(app)
        overview(app)
        amp = notice(app, amp)
        reconnect(app)
        scan_and_search(app)
        strip_scan(app)
finally:
    app_process.terminate()
    app_process.wait(10)
    if amp.poll() is None:
        amp.terminate()
        amp.wait(10)

print("%d passed, %d failed" % (passed, len(failures)))
if failures:
    print("amp-sim received: %r" % received())
    print("app exited with %r; its output:" % app_process.returncode)
    with open(os.path.join(WORK, "app.log")) as log:
        print(log.read()[-4000:])
sys.exit(1 if failures else 0)
