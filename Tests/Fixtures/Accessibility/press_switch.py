#!/usr/bin/python3
"""Reads an app's accessibility tree over AT-SPI, as a screen reader does,
finds the switch (a toggle button) of the given name and presses it.

usage: press_switch.py PID NAME
When the switch is not there, presses a "... more options" button (a fold)
and looks again. Prints "pressed NAME checked|unchecked" and exits 0; prints
the toggles it saw and exits 1 when none of that name shows within 80 s.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def collect(node, role, found, depth=0):
    if node is None or depth > 40:
        return
    try:
        if node.get_role() == role:
            found.append(node)
        for i in range(node.get_child_count()):
            collect(node.get_child_at_index(i), role, found, depth + 1)
    except gi.repository.GLib.Error:
        pass  # a node that went away while being read


def press(node):
    action = node.get_action_iface()
    if action is None or action.get_n_actions() < 1:
        return False
    return action.do_action(0)


def main():
    pid, name = int(sys.argv[1]), sys.argv[2]
    seen = []
    deadline = time.monotonic() + 80
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is None or app.get_process_id() != pid:
                    continue
            except gi.repository.GLib.Error:
                continue
            found = []
            collect(app, Atspi.Role.TOGGLE_BUTTON, found)
            seen = [t.get_name() for t in found]
            for t in found:
                if t.get_name() == name:
                    checked = t.get_state_set().contains(Atspi.StateType.CHECKED)
                    if not press(t):
                        print("no action on", name)
                        return 1
                    print("pressed", name, "checked" if checked else "unchecked")
                    return 0
            buttons = []
            collect(app, Atspi.Role.PUSH_BUTTON, buttons)
            for b in buttons:
                if b.get_name().endswith("more options"):
                    press(b)
                    break
        time.sleep(0.3)
    print("no switch named", repr(name), "among", seen)
    return 1


if __name__ == "__main__":
    sys.exit(main())
