"""The X side of the demo's driver: its own Xvfb with a compositor, the
client's windows, screenshots, pixels and clicks (xdotool, ImageMagick).
Places of buttons are the client's own layout, measured from a window's
geometry or from what the client logs."""

import os
import shutil
import select
import subprocess
import time


def screen_size(text):
    """The headless screen's size from "WIDTHxHEIGHT" (KTVO_DEMO_SCREEN; the
    tests take a smaller one, which costs the software GL less); 1920 x 1080
    when unset or not a sane size."""
    try:
        width, height = (int(v) for v in text.lower().split("x"))
    except ValueError:
        return (1920, 1080)
    if 1024 <= width <= 7680 and 600 <= height <= 4320:
        return (width, height)
    return (1920, 1080)


SCREEN = screen_size(os.environ.get("KTVO_DEMO_SCREEN", ""))


def start_xvfb(folder):
    """An X server of our own with a compositor, so that translucent covers
    dim the classroom beneath as on a desktop; returns (processes, display)."""
    read_end, write_end = os.pipe()
    log = open(os.path.join(folder, "xvfb.log"), "w")
    proc = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
    os.close(write_end)
    # The number ends with a newline; it may come in pieces.
    text = b""
    end = time.monotonic() + 30
    while not text.endswith(b"\n") and time.monotonic() < end:
        ready, _, _ = select.select([read_end], [], [], max(0.0, end - time.monotonic()))
        if not ready:
            break
        piece = os.read(read_end, 32)
        if not piece:
            break
        text += piece
    os.close(read_end)
    number = text.decode().strip() if text.endswith(b"\n") else ""
    if not number:
        proc.kill()
        raise RuntimeError("Xvfb did not report a display")
    display = ":" + number
    procs = [proc]
    if shutil.which("xcompmgr"):
        procs.append(subprocess.Popen(["xcompmgr", "-d", display], stdout=log,
                                      stderr=subprocess.STDOUT, start_new_session=True))
    return procs, display


class Screen:
    """One display: the client's windows on it, what shows and clicks."""

    def __init__(self, display):
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True).stdout

    def screenshot(self, path):
        if shutil.which("import"):
            ok = subprocess.run(["import", "-window", "root", path], env=self.env,
                                capture_output=True).returncode == 0
        else:
            ok = subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "x11grab",
                                 "-video_size", "%dx%d" % SCREEN, "-i", self.display,
                                 "-frames:v", "1", path], capture_output=True).returncode == 0
        return ok and os.path.exists(path)

    def pixel(self, x, y):
        """The colour (r, g, b) on the screen at a point, None when unread."""
        out = self.run(["import", "-window", "root", "-crop", "1x1+%d+%d" % (x, y), "-depth",
                        "8", "txt:-"])
        for line in out.splitlines():
            if line.startswith("0,0:") and "(" in line:
                values = line.split("(", 1)[1].split(")", 1)[0].split(",")
                try:
                    return tuple(int(float(v)) for v in values[:3])
                except ValueError:
                    return None
        return None

    def pixels(self, points):
        """The colours (r, g, b) at the points, from one picture of the
        screen (so all of one moment); None for each when unread."""
        data = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"],
                              env=self.env, capture_output=True).stdout
        # P6, width, height, maximum, one whitespace, then the rows.
        fields = []
        at = 0
        while len(fields) < 4 and at < len(data):
            while at < len(data) and data[at:at + 1].isspace():
                at += 1
            start = at
            while at < len(data) and not data[at:at + 1].isspace():
                at += 1
            fields.append(data[start:at])
        if len(fields) < 4 or fields[0] != b"P6" or fields[3] != b"255":
            return [None] * len(points)
        width, height = int(fields[1]), int(fields[2])
        body = data[at + 1:]
        out = []
        for x, y in points:
            offset = 3 * (y * width + x)
            inside = 0 <= x < width and 0 <= y < height and offset + 3 <= len(body)
            out.append(tuple(body[offset:offset + 3]) if inside else None)
        return out

    def click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], env=self.env)

    def double_click(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2",
                        "--delay", "80", "1"], env=self.env)

    def type_text(self, text):
        """Types into the focused control, over whatever it held. A character
        outside the keyboard map borrows a key for a moment: such text goes
        slowly, so the client reads each borrowed key's meaning before the
        next; xdotool reads it as UTF-8 whatever the caller's locale is."""
        subprocess.run(["xdotool", "key", "ctrl+a"], env=self.env)
        slow = any(ord(c) > 127 for c in text)
        env = dict(self.env, LC_ALL="C.UTF-8")
        subprocess.run(["xdotool", "type", "--delay", "400" if slow else "60", text], env=env)

    def hover(self, x, y):
        subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=self.env)

    def key(self, name):
        """A key pressed and released in the window under the pointer."""
        subprocess.run(["xdotool", "key", name], env=self.env)
    def drag(self, points):
        """Presses the left button at the first point, moves it through the
        others and lets go at the last."""
        args = ["xdotool", "mousemove", str(points[0][0]), str(points[0][1]), "mousedown", "1"]
        for x, y in points[1:]:
            args += ["sleep", "0.03", "mousemove", str(x), str(y)]
        subprocess.run(args + ["mouseup", "1"], env=self.env)

    def type_line(self, text):
        """Types the text where the keyboard focus is, then Return. Keep to
        the keyboard's own characters: xdotool lends a spare key to any
        other, and the client may read the key after it was given back."""
        subprocess.run(["xdotool", "type", "--delay", "50", "--", text], env=self.env)
        subprocess.run(["xdotool", "key", "Return"], env=self.env)

    def windows(self):
        """The client's visible windows as (id, x, y, width, height)."""
        found = []
        for window in self.run(["xdotool", "search", "--onlyvisible", "--class",
                                "^KtVoClient$"]).split():
            values = dict(line.split("=", 1) for line in
                          self.run(["xdotool", "getwindowgeometry", "--shell", window]).split()
                          if "=" in line)
            found.append((window,) + tuple(int(values.get(k, 0))
                                           for k in ("X", "Y", "WIDTH", "HEIGHT")))
        return found

    def window_of_size(self, width, height):
        """A visible client window of exactly that size, or None."""
        for w in self.windows():
            if (w[3], w[4]) == (width, height):
                return w
        return None

    def main_window(self):
        """The classroom or home window (the client's widest), or None."""
        best = None
        for w in self.windows():
            if w[3] >= 1000 and (best is None or w[3] > best[3]):
                best = w
        return best

    def red_at(self, x, y):
        """Whether one of the classroom's red buttons (#EF4C4F) shows there."""
        colour = self.pixel(x, y)
        return bool(colour) and colour[0] > 200 and colour[1] < 120 and colour[2] < 120

    def click_red(self, place):
        """Clicks a red button of the main window once it shows: place gives
        its centre from the window's size. False while none is there."""
        found = self.main_window()
        if not found:
            return False
        _, x, y, width, height = found
        cx, cy = place(width, height)
        if not self.red_at(x + cx, y + cy):
            return False
        self.click(x + cx, y + cy)
        return True

    def red_in_row(self, y_offset, x_from, x_to):
        """The first red pixel's x (screen) along a row of the main window,
        or None: the title bar's red buttons move with the course name."""
        found = self.main_window()
        if not found:
            return None
        _, x, y, width, _ = found
        for col, _, (r, g, b) in self.area(x + x_from, y + y_offset, x_to - x_from, 1):
            if r > 200 and g < 120 and b < 120:
                return x + x_from + col
        return None

    def area(self, x, y, width, height):
        """The pixels of a screen area as (column, row, (r, g, b)), from its
        top left; unreadable lines are left out."""
        out = self.run(["import", "-window", "root", "-crop",
                        "%dx%d+%d+%d" % (width, height, x, y), "-depth", "8", "txt:-"])
        pixels = []
        for line in out.splitlines():
            if ":" not in line or "(" not in line:
                continue
            try:
                col, row = (int(v) for v in line.split(":", 1)[0].split(",")[:2])
                r, g, b = (int(float(v)) for v in
                           line.split("(", 1)[1].split(")", 1)[0].split(",")[:3])
            except ValueError:
                continue
            pixels.append((col, row, (r, g, b)))
        return pixels

    # The message box (310 x 202 inside a 10 px shadow margin, so 330 x 222):
    # its right button ("确认"), 110 x 45 at (165, 127), or its only one,
    # centred at (100, 127); the point clicked is on either.
    BOX_SIZE = (330, 222)
    BOX_RIGHT_BUTTON = (10 + 188, 10 + 127 + 22)

    def message_box(self):
        return self.window_of_size(*self.BOX_SIZE)

    def confirm_box(self):
        """Clicks the message box's right button; False while none shows."""
        box = self.message_box()
        if not box:
            return False
        self.click(box[1] + self.BOX_RIGHT_BUTTON[0], box[2] + self.BOX_RIGHT_BUTTON[1])
        return True

    def covered(self):
        """Whether a cover lies over the classroom's title bar: its veil
        darkens the bar (#282828 bare) well below its own colour."""
        found = self.main_window()
        if not found:
            return False
        _, x, y, width, _ = found
        colour = self.pixel(x + width // 4, y + 4)
        return colour is not None and max(colour) < 24
