#!/usr/bin/python3
"""The real program as a screen reader meets it, over the AT-SPI bus.

Starts the program, finds it on the accessibility bus as a frame, counts the
focusable links of the main window and hears their marks as words, opens the
calendar, finds today's cell by its name, moves to tomorrow with the Right
key and reads the newly focused cell, reads every cell of the month on show
by its date and nothing that says a day again. Enter opens that day's almanac,
which Escape closes; the day's menu (the Menu key) names the day's anniversary
and opens the almanac too; Escape closes the calendar. Then About (the focus
on its link), Customer Service (each heading with its paragraph), a reading
window (a frame with its text named after the reading and the hour it is now
as its description, closed by Escape) and the exit dialog (buttons read as
words, the mnemonic as their shortcut), which it answers no.

Run on an X server and a session bus of its own:
    xvfb-run -a dbus-run-session -- atspi_keyboard.py PATH/TO/omenwise
Every wait is bounded; the program is killed at the end whatever happens.
"""

import datetime
import os
import subprocess
import sys
import tempfile
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

WEEKDAYS = "一二三四五六日"  # date.weekday(): Monday is 0
WAIT_SECONDS = 30
XK_RIGHT = 0xFF53
XK_RETURN = 0xFF0D
XK_ESCAPE = 0xFF1B
XK_MENU = 0xFF67
XK_DOWN = 0xFF54
ANNIVERSARY = "测试纪念日"


def day_prefix(day):
    """The date part of a cell's spoken name: "2023年1月22日 星期日"."""
    return f"{day.year}年{day.month}月{day.day}日 星期{WEEKDAYS[day.weekday()]}"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    raise SystemExit(1)


def wait_for(what, probe, seconds=WAIT_SECONDS):
    """Calls probe until it gives something true; fails after `seconds`."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
        except gi.repository.GLib.GError:
            found = None  # an object went away while we looked: look again
        if found:
            return found
        if time.monotonic() > deadline:
            fail(f"gave up waiting for {what}")
        time.sleep(0.2)
        # Events a listener waits for arrive through the main loop.
        for _ in range(1000):
            if not GLib.MainContext.default().iteration(False):
                break


def children(node):
    node.clear_cache()
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for child in children(node):
        yield from walk(child, depth + 1)


def has_state(node, state):
    node.clear_cache()
    return node.get_state_set().contains(state)


def find_app(pid):
    desktop = Atspi.get_desktop(0)
    for app in children(desktop):
        if app is not None and (app.get_process_id() == pid or app.get_name() == "Omenwise"):
            return app
    return None


def main():
    if len(sys.argv) != 2:
        fail("usage: atspi_keyboard.py PROGRAM")
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "xcb"
    # Qt asks the bus whether a screen reader runs; none does here.
    env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    with tempfile.TemporaryDirectory() as data:
        # The user's own files stay out of it; the one anniversary the
        # calendar must show falls on tomorrow.
        env["XDG_DATA_HOME"] = data
        write_anniversary(data, datetime.date.today() + datetime.timedelta(days=1))
        program = subprocess.Popen([sys.argv[1]], env=env)
        try:
            run(program)
        finally:
            program.kill()
            program.wait(timeout=10)
    print("PASS")


def write_anniversary(data, day):
    """A yearly Gregorian anniversary on `day`'s month and day."""
    os.makedirs(os.path.join(data, "omenwise"))
    lines = [
        "BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//atspi test//EN", "BEGIN:VEVENT",
        "UID:atspi-test@omenwise", "DTSTAMP:20240101T000000Z",
        f"DTSTART;VALUE=DATE:{day.year}{day.month:02}{day.day:02}", f"SUMMARY:{ANNIVERSARY}",
        f"RRULE:FREQ=YEARLY;BYMONTH={day.month};BYMONTHDAY={day.day}",
        "END:VEVENT", "END:VCALENDAR",
    ]
    with open(os.path.join(data, "omenwise", "anniversaries.ics"), "w", encoding="utf-8") as f:
        f.write("\r\n".join(lines) + "\r\n")


# The exit status that tells the wrapper the program could not even start,
# as when it cannot reach its X display.
NOT_STARTED = 3


def run(program):
    Atspi.init()

    def started_app():
        if program.poll() is not None:
            print(f"the program ended with status {program.returncode} before it was seen",
                  file=sys.stderr)
            raise SystemExit(NOT_STARTED)
        return find_app(program.pid)

    app = wait_for("the program on the accessibility bus", started_app)

    main_window = wait_for(
        "the main window",
        lambda: next((w for w in children(app) if w.get_name() == "Omenwise"), None),
    )
    if main_window.get_role() != Atspi.Role.FRAME:
        fail(f"the main window is a {main_window.get_role_name()}, not a frame")
    links = [
        n
        for n in walk(main_window)
        if n.get_role() == Atspi.Role.LINK and has_state(n, Atspi.StateType.FOCUSABLE)
    ]
    if len(links) != 17:
        fail(f"{len(links)} focusable links, not 17: {[n.get_name() for n in links]}")
    for link in links:
        if not link.get_name() or not link.get_description().startswith("http://"):
            fail(f"link without name or address: {link.get_name()!r} {link.get_description()!r}")
        # "[荐]" and "(推荐)" are read as the word, not as brackets.
        if any(mark in link.get_name() for mark in "[]()"):
            fail(f"a link read with its brackets: {link.get_name()!r}")
    if sum(link.get_name().endswith(" 推荐") for link in links) != 6:
        fail(f"six links end in a recommendation: {[n.get_name() for n in links]}")

    today = datetime.date.today()
    calendar = open_window(app, main_window, "查看日历", "Zantir日历")
    grid = wait_for(
        "the day grid",
        lambda: next((n for n in walk(calendar) if n.get_role() == Atspi.Role.LIST), None),
    )

    def focused_cell():
        for cell in children(grid):
            if cell is not None and has_state(cell, Atspi.StateType.FOCUSED):
                return cell
        return None

    cell = wait_for("a focused day cell", focused_cell)
    if not cell.get_name().startswith(day_prefix(today)):
        fail(f"the focused cell is {cell.get_name()!r}, not today ({day_prefix(today)})")
    if 1600 <= today.year <= 2400 and " 农历" not in cell.get_name():
        fail(f"today's cell has no lunar date: {cell.get_name()!r}")
    read_month(grid, today)

    # Right moves to tomorrow, crossing into the next month where it must.
    tomorrow = today + datetime.timedelta(days=1)
    if tomorrow.year > 2400:
        tomorrow = today  # the calendar's last day stays put
    Atspi.generate_keyboard_event(XK_RIGHT, None, Atspi.KeySynthType.SYM)
    cell = wait_for(
        f"the focus on {day_prefix(tomorrow)}",
        lambda: (lambda c: c if c and c.get_name().startswith(day_prefix(tomorrow)) else None)(
            focused_cell()
        ),
    )
    print(f"focused after Right: {cell.get_name()}")
    if tomorrow != today and f"纪念日：{ANNIVERSARY}" not in cell.get_name():
        fail(f"tomorrow's cell does not name its anniversary: {cell.get_name()!r}")
    read_month(grid, tomorrow)
    read_calendar_controls(calendar, grid)
    read_almanac(app, calendar, tomorrow)
    read_day_menu(app, calendar, tomorrow)
    close_by_escape(calendar)
    print("calendar closed by Escape")

    about = open_window(app, main_window, "关于系统", "关于系统")
    mail = wait_for(
        "the focus on About's mail link",
        lambda: next((n for n in walk(about) if n.get_role() == Atspi.Role.LINK
                      and has_state(n, Atspi.StateType.FOCUSED)), None),
    )
    if not has_state(mail, Atspi.StateType.FOCUSABLE) or not mail.get_name().startswith("邮件："):
        fail(f"About's link: {mail.get_name()!r}")
    close_by_escape(about)
    print(f"About: the focus on {mail.get_name()}")

    service = open_window(app, main_window, "客户服务", "客户服务")
    read_in_pairs(service)
    close_by_escape(service)
    print("Customer Service: each heading with its paragraph")

    reading = open_window(app, main_window, "打喷嚏占卜", "打喷嚏占卜吉凶")
    if reading.get_role() != Atspi.Role.FRAME:
        fail(f"the reading window is a {reading.get_role_name()}, not a frame")
    text = wait_for(
        "the reading's text",
        lambda: next((n for n in walk(reading) if n.get_role() == Atspi.Role.TEXT), None),
    )
    if text.get_name() != "打喷嚏占卜吉凶":
        fail(f"the reading's text is named {text.get_name()!r}")
    # The hour it is now, which the reading highlights.
    if not text.get_description().startswith("现在是"):
        fail(f"the reading's text is described {text.get_description()!r}")
    print(f"reading: {text.get_name()}, {text.get_description()}")
    close_by_escape(reading)

    exit_dialog = open_window(app, main_window, "关闭系统", "退出系统")
    buttons = {n.get_name(): n for n in walk(exit_dialog) if n.get_role() == Atspi.Role.PUSH_BUTTON}
    if sorted(buttons) != ["否", "是"]:
        fail(f"the exit dialog's buttons are read as {sorted(buttons)}")
    for name, key in (("是", "y"), ("否", "n")):
        binding = Atspi.Action.get_key_binding(buttons[name], 0)
        if key not in binding.lower() or "alt" not in binding.lower():
            fail(f"{name} has the shortcut {binding!r}, not Alt+{key.upper()}")
    Atspi.Action.do_action(buttons["否"], 0)
    wait_for("the exit dialog to close", lambda: not showing(exit_dialog))
    if program.poll() is not None:
        fail("the program ended on 否")
    print("exit dialog: 否 keeps the program running")


def showing(node):
    try:
        return has_state(node, Atspi.StateType.SHOWING)
    except gi.repository.GLib.GError:
        return False  # gone


def press_button(window, name):
    """Presses the button `name` through its first action, its press, as a click."""
    button = next(
        (n for n in walk(window) if n.get_role() == Atspi.Role.PUSH_BUTTON and n.get_name() == name),
        None,
    )
    if button is None:
        fail(f"no button {name}")
    Atspi.Action.do_action(button, 0)


def open_window(app, main_window, button, title):
    """Presses `button` of the main window and waits for the window `title`."""
    press_button(main_window, button)
    return wait_for(
        f"the window {title}",
        lambda: next((w for w in children(app) if w is not None and w.get_name() == title
                      and showing(w)), None),
    )


def close_by_escape(window):
    """Escape closes the window, whichever it is."""
    name = window.get_name()
    wait_for(f"{name} active", lambda: has_state(window, Atspi.StateType.ACTIVE))
    Atspi.generate_keyboard_event(XK_ESCAPE, None, Atspi.KeySynthType.SYM)
    wait_for(f"Escape to close {name}", lambda: not showing(window))


def read_calendar_controls(calendar, grid):
    """What a review reads: the list, its controls, the animal and the star
    sign; no cell, watermark, weekday or template says a day again."""
    if calendar.get_role() != Atspi.Role.DIALOG:
        fail(f"the calendar is a {calendar.get_role_name()}")
    read = [c for c in children(calendar) if c is not None]
    roles = sorted(c.get_role_name() for c in read)
    expected = sorted(["list", "push button", "push button", "push button", "spin button",
                       "spin button", "label", "label"])
    if roles != expected:
        fail(f"the calendar reads {[(c.get_role_name(), c.get_name()) for c in read]}")
    for node in walk(calendar):
        if node.get_role() == Atspi.Role.LABEL and (node.get_name().isdigit()
                                                    or node.get_name().startswith("星期")):
            fail(f"the calendar still reads {node.get_name()!r} beside its day list")


def read_in_pairs(window):
    """Each heading is read with its paragraph."""
    texts = [n.get_name() for n in walk(window) if n.get_role() == Atspi.Role.LABEL]
    headings = ("市场合作", "服务电话", "QQ在线支持", "技术支持邮箱")
    at = [i for i, t in enumerate(texts) if t.startswith(headings)]
    if len(texts) != 8 or at != [0, 2, 4, 6]:
        fail(f"Customer Service reads {texts}")


def read_almanac(app, calendar, day):
    """Enter opens the day's almanac beside the calendar."""
    Atspi.generate_keyboard_event(XK_RETURN, None, Atspi.KeySynthType.SYM)
    close_almanac(app, calendar, day)


def close_almanac(app, calendar, day):
    """Reads the open almanac of `day`; Escape closes it, and the calendar
    stays open with the keys."""
    title = f"黄历 {day.year}年{day.month}月{day.day}日"
    window = wait_for(
        f"the window {title}",
        lambda: next((w for w in children(app) if w is not None and w.get_name() == title), None),
    )
    if window.get_role() != Atspi.Role.FRAME:
        fail(f"the almanac is a {window.get_role_name()}, not a frame")
    page = wait_for(
        "the almanac's page",
        lambda: next((n for n in walk(window) if n.get_name().endswith("的黄历")), None),
    )
    content = Atspi.Text.get_text(page, 0, Atspi.Text.get_character_count(page))
    if 1600 <= day.year <= 2400 and "年柱以立春为界" not in content:
        fail(f"the almanac reads {content[:80]!r}")
    print(f"almanac: {content.splitlines()[0]} / {content.splitlines()[2]}")
    close_by_escape(window)
    if not any(w is not None and w.get_name() == "Zantir日历" for w in children(app)):
        fail("closing the almanac closed the calendar")
    wait_for("the calendar active again", lambda: has_state(calendar, Atspi.StateType.ACTIVE))


def read_day_menu(app, calendar, day):
    """The Menu key opens the marked day's menu: adding, the day's
    anniversary, the list and the almanac, which its entry opens. A popup is
    no child of the program's: it is found, as a screen reader finds it, by
    the focus event of the item Down highlights."""
    focused = []

    def on_focus(event):
        if event.detail1 and event.source.get_role() == Atspi.Role.MENU_ITEM:
            focused.append(event.source)

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    try:
        Atspi.generate_keyboard_event(XK_MENU, None, Atspi.KeySynthType.SYM)
        time.sleep(0.3)  # the menu takes the keys once it shows
        Atspi.generate_keyboard_event(XK_DOWN, None, Atspi.KeySynthType.SYM)
        item = wait_for("a focused item of the day's menu", lambda: focused and focused[-1])
    finally:
        listener.deregister("object:state-changed:focused")
    menu = item.get_parent()
    if menu.get_role() != Atspi.Role.POPUP_MENU:
        fail(f"the day's menu is a {menu.get_role_name()}")
    items = [n for n in children(menu) if n is not None and n.get_role() == Atspi.Role.MENU_ITEM]
    names = [n.get_name() for n in items]
    print(f"day menu: {names}")
    expected = ["添加纪念日", f"修改“{ANNIVERSARY}”", "纪念日", "查看黄历"]
    if len(names) != len(expected) or not all(n.startswith(e) for n, e in zip(names, expected)):
        fail(f"the day's menu reads {names}")
    Atspi.Action.do_action(items[-1], 0)
    close_almanac(app, calendar, day)


def read_month(grid, day):
    """Every cell of `day`'s month says its own date, in order."""
    first = day.replace(day=1)
    next_month = (first + datetime.timedelta(days=32)).replace(day=1)
    expected = [first + datetime.timedelta(days=i) for i in range((next_month - first).days)]

    def names():
        found = [c.get_name() for c in children(grid) if c is not None]
        if len(found) == len(expected) and all(
            n.startswith(day_prefix(d) + " ") or n == day_prefix(d) for n, d in zip(found, expected)
        ):
            return found
        return None

    found = wait_for(f"the cells of {first.year}年{first.month}月", names, seconds=10)
    print(f"read {len(found)} cells: {found[0]} ... {found[-1]}")


if __name__ == "__main__":
    main()
