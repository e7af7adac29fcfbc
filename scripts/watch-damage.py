#!/usr/bin/python3
# Watches what reaches the screen of the X display in $DISPLAY for SECONDS and
# prints one line: "FRAMES SENT CHANGED", the frames drawn, the median pixels
# a frame sent (the union of the X damage rectangles one frame's drawing
# left; rectangles less than 4 ms apart belong to one frame) and, with
# --changed, the median pixels a frame changed (the sent area read back and
# compared with what it showed before; those reads cost the X server, so the
# CPU of such a run says nothing). "?" where not measured.
#
#   scripts/watch-damage.py SECONDS [--changed]
import ctypes
import select
import statistics
import sys
import time

seconds = float(sys.argv[1])
want_changed = "--changed" in sys.argv[2:]
np = None
if want_changed:
    try:
        import numpy as np
    except ImportError:
        want_changed = False

x = ctypes.cdll.LoadLibrary("libX11.so.6")
xd = ctypes.cdll.LoadLibrary("libXdamage.so.1")
vp, ul, ci = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
x.XOpenDisplay.restype = vp
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.argtypes = [vp]
x.XDefaultRootWindow.restype = ul
x.XConnectionNumber.argtypes = [vp]
x.XPending.argtypes = [vp]
x.XNextEvent.argtypes = [vp, vp]
x.XFlush.argtypes = [vp]
x.XDisplayWidth.argtypes = [vp, ci]
x.XDisplayHeight.argtypes = [vp, ci]
x.XGetImage.argtypes = [vp, ul, ci, ci, ctypes.c_uint, ctypes.c_uint, ul, ci]
x.XGetImage.restype = vp
xd.XDamageQueryExtension.argtypes = [vp, ctypes.POINTER(ci), ctypes.POINTER(ci)]
xd.XDamageCreate.argtypes = [vp, ul, ci]
xd.XDamageCreate.restype = ul


class XImage(ctypes.Structure):
    _fields_ = [("width", ci), ("height", ci), ("xoffset", ci), ("format", ci), ("data", ctypes.c_void_p),
                ("byte_order", ci), ("bitmap_unit", ci), ("bitmap_bit_order", ci), ("bitmap_pad", ci),
                ("depth", ci), ("bytes_per_line", ci), ("bits_per_pixel", ci)]


d = x.XOpenDisplay(None)
event_base, error_base = ci(), ci()
if not d or not xd.XDamageQueryExtension(d, ctypes.byref(event_base), ctypes.byref(error_base)):
    print("? ? ?")
    sys.exit(0)
root = x.XDefaultRootWindow(d)
screen_width, screen_height = x.XDisplayWidth(d, 0), x.XDisplayHeight(d, 0)
# Raw rectangles: every drawing reported with its own area, children's too.
xd.XDamageCreate(d, root, 0)
x.XFlush(d)
libc = ctypes.cdll.LoadLibrary("libc.so.6")


def grab(left, top, width, height):
    image = x.XGetImage(d, root, left, top, width, height, 0xFFFFFFFF, 2)  # ZPixmap
    if not image:
        return None
    im = ctypes.cast(image, ctypes.POINTER(XImage)).contents
    raw = ctypes.string_at(im.data, im.bytes_per_line * height)
    pixels = np.frombuffer(raw, dtype=np.uint32).reshape(height, im.bytes_per_line // 4)[:, :width].copy()
    libc.free(ctypes.c_void_p(im.data))
    libc.free(ctypes.c_void_p(image))
    return pixels & 0xFFFFFF


screen = grab(0, 0, screen_width, screen_height) if want_changed else None
event = (ctypes.c_char * 192)()
fd = x.XConnectionNumber(d)
frames, sent, changed = 0, [], []
rects = []
last = 0.0


def close_frame():
    global frames, screen
    if not rects:
        return
    left = max(0, min(r[0] for r in rects))
    top = max(0, min(r[1] for r in rects))
    right = min(screen_width, max(r[0] + r[2] for r in rects))
    bottom = min(screen_height, max(r[1] + r[3] for r in rects))
    if right <= left or bottom <= top:
        rects.clear()
        return
    frames += 1
    if np is not None:
        mask = np.zeros((bottom - top, right - left), dtype=bool)
        for rx, ry, rw, rh in rects:
            mask[max(ry - top, 0):max(ry + rh - top, 0), max(rx - left, 0):max(rx + rw - left, 0)] = True
        sent.append(int(mask.sum()))
        if want_changed:
            now = grab(left, top, right - left, bottom - top)
            if now is not None:
                before = screen[top:bottom, left:right]
                changed.append(int(((now != before) & mask).sum()))
                screen[top:bottom, left:right] = np.where(mask, now, before)
    else:
        sent.append(sum(r[2] * r[3] for r in rects))
    rects.clear()


end = time.monotonic() + seconds
while True:
    now = time.monotonic()
    if now >= end:
        break
    if not x.XPending(d):
        # A frame ends once its drawing has paused for 4 ms.
        wait = min(end - now, 0.004) if rects else end - now
        if not select.select([fd], [], [], wait)[0] and rects:
            close_frame()
        continue
    x.XNextEvent(d, event)
    raw = bytes(event)
    if int.from_bytes(raw[0:4], "little") != event_base.value:
        continue
    now = time.monotonic()
    if rects and now - last > 0.004:
        close_frame()
    last = now
    rx, ry = int.from_bytes(raw[64:66], "little", signed=True), int.from_bytes(raw[66:68], "little", signed=True)
    rw, rh = int.from_bytes(raw[68:70], "little"), int.from_bytes(raw[70:72], "little")
    rects.append((rx, ry, rw, rh))
close_frame()
print(frames, int(statistics.median(sent)) if sent else 0, int(statistics.median(changed)) if changed else "?")
