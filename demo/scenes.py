"""Scenes of the local demo: short lesson scripts in demo/scenes/NAME.json,
played by the driver (clientdemo.py) headless in auto mode or with a person.

A scene is a JSON object:

    {"title": "one line for --list-scenes",
     "role": "student" | "teacher",
     "lesson": {...},           changes to demo/lesson.json for this scene
     "settings": {...},         program settings items ("GROUP/key": value)
     "server_config": {...},    items added to the server configuration
     "routes": [RULE, ...],     demo service rules (as in routes.json) that
                                answer before the demo's own
     "microphone": {...},       what the own microphone hears: "level"
                                (0-255), "levelPeriodMs" (a sway)
     "pushed_shot": NAME,       a teacher's scene: pushed.png, the picture
                                the live push carried at the shot NAME
     "say": ["..."],            what the terminal tells a person at the start
     "steps": [STEP, ...]}

Each step is an object whose first key names its kind:

    {"do": NAME}               what a person does (DOES below): auto mode
                               clicks it, with a person the driver waits
    {"server": NAME, ...}      the classroom server's own action
                               (demo/classroom/actions.js), with its params
    {"wait": NAME}             until a state shows (WAITS below)
    {"shot": NAME}             a screenshot, build/demo/SCENE/NAME.png
    {"pause": S, "auto": A}    S seconds with a person, A (default 0.5) in
                               auto mode: time to look around
    {"say": TEXT}              one line for a person (auto mode: none)
    {"explore": NAME}          opens an entry of the classroom's tools
                               (EXPLORES below), does its first action and
                               closes it; fails on a request without an
                               answer, a failure or warning toast, or a
                               window left open

To add what a feature shows: write demo/scenes/FEATURE.json from these
steps; a click the tables below lack goes into DOES (how auto mode does it,
how it is known done, what a person is told), a server event into
demo/classroom/actions.js and any request the client then sends gets an
answer builder in demo/classroom/answers.js. tests/e2e plays every scene
headless and checks that each step was reached and each shot written.
"""

import json
import os
import re
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCENES = os.path.join(HERE, "scenes")
STEP_KINDS = ("do", "server", "wait", "shot", "pause", "say", "explore")


class SceneError(ValueError):
    pass


def scene_names():
    return sorted(n[:-5] for n in os.listdir(SCENES) if n.endswith(".json"))


def load_scene(name):
    """The scene of that name, checked; a SceneError names what is wrong."""
    if not re.fullmatch(r"[a-z0-9][a-z0-9-]*", name or ""):
        raise SceneError("no scene named %r" % name)
    path = os.path.join(SCENES, name + ".json")
    try:
        with open(path, encoding="utf-8") as f:
            scene = json.load(f)
    except OSError:
        raise SceneError("no scene named %r (see --list-scenes)" % name)
    except ValueError as e:
        raise SceneError("%s: %s" % (path, e))
    if scene.get("role") not in ("student", "teacher"):
        raise SceneError("%s: \"role\" is student or teacher" % path)
    steps = scene.get("steps")
    if not isinstance(steps, list) or not steps:
        raise SceneError("%s: no steps" % path)
    for i, step in enumerate(steps):
        kind = next((k for k in STEP_KINDS if isinstance(step, dict) and k in step), None)
        if kind is None:
            raise SceneError("%s: step %d has no kind of %s" % (path, i + 1, "/".join(STEP_KINDS)))
        if kind == "do" and step["do"] not in DOES:
            raise SceneError("%s: step %d: nothing to do named %r" % (path, i + 1, step["do"]))
        if kind == "wait" and step["wait"] not in WAITS:
            raise SceneError("%s: step %d: nothing to wait for named %r" % (path, i + 1, step["wait"]))
        if kind == "explore" and step["explore"] not in EXPLORES:
            raise SceneError("%s: step %d: nothing to explore named %r" % (path, i + 1, step["explore"]))
    scene["name"] = name
    return scene


def step_label(step):
    for kind in STEP_KINDS:
        if kind in step:
            return "%s:%s" % (kind, step[kind]) if kind in ("do", "server", "wait", "shot",
                                                            "explore") else kind
    return "?"


# ---- Places of the client's buttons, from the window's size ----------------

# The sign-in brief's 520 x 398 view in the middle, its "签到" (110 x 44)
# centred 298 px below the view's top.
def sign_in_button(width, height):
    return width // 2, (height - 398) // 2 + 298


# The red packet (260 x 300) in the middle of its brief, below the title bar.
def red_packet(width, height):
    return width // 2, height // 2 + 20


# The "该课程已结束" cover's 266 x 334 panel in the middle, its "退出课堂"
# (110 x 44) centred 307 px below the panel's top.
def leave_button(width, height):
    return width // 2, (height - 334) // 2 + 307


# The end-of-lesson cover (its animation over "退出课堂"): the button is the
# first red below the window's middle, on its centre line.
def click_end_cover_leave(run):
    found = run.screen.main_window()
    if not found:
        return False
    _, x, y, width, height = found
    for dy in range(10, 200, 4):
        if run.screen.red_at(x + width // 2, y + height // 2 + dy):
            run.screen.click(x + width // 2, y + height // 2 + dy + 8)
            return True
    return False


# The teacher's stage bar: the client logs where it shows it ("stage bar
# shown at x,y wxh", screen pixels). Its buttons, 22 x 22, sit centred in it
# at q, 2q + 20 and 3q + 40 from its top, q = (height - 66) / 4.
STAGE_BAR_LINE = re.compile(r"stage bar shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
STAGE_BUTTONS = {"mute_all": lambda q: q, "step_down_all": lambda q: 2 * q + 20,
                 "praise_all": lambda q: 3 * q + 40}


def click_stage_button(run, button):
    bar = run.last_log_match(STAGE_BAR_LINE)
    if not bar:
        return False
    x, y, width, height = (int(v) for v in bar.groups())
    q = (height - 66) // 4
    run.screen.click(x + width // 2, y + STAGE_BUTTONS[button](q) + 11)
    return True


# The title bar's back arrow (20 x 20) 15 px from the left, centred in the
# bar's height.
def click_back(run):
    found = run.screen.main_window()
    if not found:
        return False
    run.screen.click(found[1] + 25, found[2] + run.title_bar_height() // 2)
    return True


# The teacher's "开始上课" (180 x 44, red) centred under the courseware area,
# its top 130 px above the window's bottom: found along that row.
def click_start_lesson(run):
    found = run.screen.main_window()
    if not found:
        return False
    _, _, y, width, height = found
    x = run.screen.red_in_row(height - 108, 0, width)
    if x is None:
        return False
    run.screen.click(x + 60, y + height - 108)
    return True


# The title bar's close button (20 x 20), 15 + 95 - 75 px from the right
# edge; the client asks to confirm.
def click_close(run):
    if run.screen.confirm_box():
        return True
    found = run.screen.main_window()
    if found:
        run.screen.click(found[1] + found[3] - 25, found[2] + run.title_bar_height() // 2)
    return False


# The demo home page's "退出" button: 80 x 34, 12 px from the top and 24 px
# from the right edge of the page; the client asks to confirm.
def click_quit_home(run):
    if run.screen.confirm_box():
        return True
    found = run.screen.main_window()
    if not found:
        return False
    _, x, y, width, _ = found
    run.screen.click(x + width - 24 - 40, y + 12 + 17)
    return False  # done once the box is confirmed, on a later round


# A student tile, where the client logged it with its first frame ("tile
# shows the first frame of "ID" QSize(w, h) at QRect(x,y wxh)", screen
# pixels). Its praise count (49 x 15) sits at its bottom right corner, 23 px
# above the bottom; the praise menu (202 x 63) opens under it, its arrow 7 px
# high at the top, the thumb first: a 36 px picture 6 px from the left.
TILE_LINE = re.compile(r'tile shows the first frame of "(\d+)" QSize\(\d+, \d+\) at '
                       r'QRect\((-?\d+),(-?\d+) (\d+)x(\d+)\)')


def student_tile(run):
    """Where the first student of the stage row shows (x, y, w, h), or None."""
    places = {}
    for m in TILE_LINE.finditer(run.client_log_text()):
        places[m.group(1)] = tuple(int(v) for v in m.groups()[1:])
    for uid in run.row_student_ids():
        if uid in places:
            return places[uid]
    return None


def click_in_tile(run, place):
    """Clicks a point of the first row student's tile, place(w, h) within it."""
    tile = student_tile(run)
    if not tile:
        return False
    x, y, w, h = tile
    dx, dy = place(w, h)
    run.screen.click(x + dx, y + dy)
    return True


def click_tile(run):
    return click_in_tile(run, lambda w, h: (w // 2, h // 3))


def click_praise_count(run):
    return click_in_tile(run, lambda w, h: (w - 20, h - 16))


def click_gift(run, index):
    """The gift menu's gift `index` (0 thumb, 1 flower, ...): 36 px pictures
    14 px apart."""
    menu = run.screen.window_of_size(202, 63)
    if not menu:
        return False
    run.screen.click(menu[1] + 6 + 50 * index + 18, menu[2] + 7 + 20)
    return True


def click_thumb(run):
    return click_gift(run, 0)


# The tile's hover tool (80 x 40, its arrow 7 px high at the top) holds the
# class holder's red packet as its third 20 px button, centred 65 px from its
# left. The red packet to one student opens as a 244 x 160 pop-up: its coin
# edit centred 76 px and its "发送" 125 px below its top.
ONE_RED_PACKET_SIZE = (244, 160)


def click_tile_red_packet(run):
    tool = run.screen.window_of_size(80, 40)
    if not tool:
        click_tile(run)
        return False
    run.screen.click(tool[1] + 65, tool[2] + 7 + 16)
    return True


def send_one_red_packet(run, coins):
    popup = run.screen.window_of_size(*ONE_RED_PACKET_SIZE)
    if not popup:
        return False
    run.screen.click(popup[1] + 122, popup[2] + 76)
    run.screen.type_line(coins)
    run.screen.click(popup[1] + 122, popup[2] + 125)
    return True


# The student's answer panel: the client logs where it shows it ("answer
# panel shown at x,y wxh", screen pixels). With four options (420 x 140) its
# 34 px round buttons sit 63 px below its top: A at 75, B at 134, C at 193,
# D at 252 px from its left, submit at 346 px.
ANSWER_PANEL_LINE = re.compile(r"answer panel shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
ANSWER_BUTTONS = {"A": 75, "B": 134, "C": 193, "D": 252, "submit": 346}


def answer_button(run, name):
    """The centre of the panel's button on the screen, or None."""
    panel = run.last_log_match(ANSWER_PANEL_LINE)
    if not panel:
        return None
    x, y = int(panel.group(1)), int(panel.group(2))
    return x + ANSWER_BUTTONS[name] + 17, y + 63 + 17


def click_answer_button(run, name):
    place = answer_button(run, name)
    if place:
        run.screen.click(*place)
    return place is not None


def option_chosen(run, name):
    """1 once the option shows chosen: tinted or lettered in red."""
    place = answer_button(run, name)
    colour = run.screen.pixel(*place) if place else None
    return 1 if colour and colour[0] > 200 and colour[0] - colour[1] > 12 else 0


# The pre-class device check logs where the well-working answer of a judged
# page shows ("device check N answers at x,y wxh", screen pixels), and each
# result ("...onDetectionFinished type:N result:R"; 2 is well).
ANSWERS_LINE = re.compile(r"device check [1-4] answers at (-?\d+),(-?\d+) (\d+)x(\d+)")
JUDGED_WELL = re.compile(r"CDeviceDetectWidget::onDetectionFinished type:[1-4] result:2")
DEVICE_CHECK_OPEN = "CDeviceDetectWidget: open, automatic:true"


# The board tool bar's "工具栏" button and the tool panel's buttons: the
# client logs where it shows them ("tool bar button shown at x,y wxh", "tool
# panel button TYPE at x,y wxh"; the red packets' type is 5).
TOOL_BAR_LINE = re.compile(r"tool bar button shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
TOOL_PANEL_LINE = "tool panel shown at "
RED_PACKETS_BUTTON_LINE = re.compile(r"tool panel button 5 at (-?\d+),(-?\d+) (\d+)x(\d+)")


# The board tool bar's tools ("palette tool TYPE at x,y wxh"; the pen is 3,
# its message to the courseware page of type "brush") and the board commands
# the client sends: a page turn is "!switch-slide" with the page counted
# from 0.
PEN_BUTTON_LINE = re.compile(r"palette tool 3 at (-?\d+),(-?\d+) (\d+)x(\d+)")
PEN_CHOSEN = re.compile(r'CCoursewareWidget in onSendPaletteMessage,eventType: PALETTE_EVENT '
                        r'\{[^\n]*"type": ?"brush"')


def board_commands(run, command):
    """The payloads of the client's "whiteboard_data" commands of that name."""
    return [r["args"][0][4] for r in run.classroom.record()
            if r.get("ev") == "packet" and r.get("dir") == "in" and
            r.get("name") == "whiteboard_data" and isinstance(r.get("args"), list) and
            r["args"] and isinstance(r["args"][0], list) and len(r["args"][0]) > 4 and
            r["args"][0][3] == command]


def press_right_on_pen(run):
    """The Right key with the pointer still on the pen, over the classroom."""
    if not run.last_log_match(PEN_BUTTON_LINE):
        return False
    click_logged(run, PEN_BUTTON_LINE)
    run.screen.key("Right")
    return True


# The random selection's picker logs each show with its handle's place.
SELECTION_LINE = re.compile(r"random selection shown in state (\d), its handle at "
                            r"(-?\d+),(-?\d+) (\d+)x(\d+)")
SELECTION_HANDLE_LINE = re.compile(r"random selection shown in state [01], its handle at "
                                   r"(-?\d+),(-?\d+) (\d+)x(\d+)")


def selection_shown(run, state):
    return any(m.group(1) == state for m in SELECTION_LINE.finditer(run.client_log_text()))


def click_logged(run, pattern, double=False):
    """Clicks (or double-clicks) the middle of the last place the client
    logged by `pattern`."""
    place = run.last_log_match(pattern)
    if not place:
        return False
    x, y, width, height = (int(v) for v in place.groups()[:4])
    (run.screen.double_click if double else run.screen.click)(x + width // 2, y + height // 2)
    return True


# The tool panel's video PK button is type 12. The PK's selection window
# logs itself with its start button ("PK selection shown at ..., its start
# at x,y wxh").
PK_TOOL_LINE = re.compile(r"tool panel button 12 at (-?\d+),(-?\d+) (\d+)x(\d+)")
PK_SELECTION_LINE = re.compile(r"PK selection shown at [^,]+,[^,]+, its start at "
                               r"(-?\d+),(-?\d+) (\d+)x(\d+)")


# What the client logs of the video PK as it goes.
PK_STAGE = "video pk: stage of"
PK_RUNNING = "video pk: running since"
PK_RESULT = "video pk: result page shown at"
PK_CLOSED = "video pk: result page closed"


def log_count(run, pattern):
    """How often the client logged a pattern's match or a plain text."""
    text = run.client_log_text()
    return text.count(pattern) if isinstance(pattern, str) else len(pattern.findall(text))


def click_works(run):
    return click_logged(run, ANSWERS_LINE)


# The red packets dialog: its 480 x 400 body in a 10 px shadow margin; the
# history tab (90 x 32) at (240, 70) of the body, the send button (146 x 40)
# at (167, 105 + 235).
RED_PACKETS_SIZE = (500, 420)
RED_PACKETS_HISTORY_TAB = (10 + 240 + 45, 10 + 70 + 16)
RED_PACKETS_SEND_BUTTON = (10 + 167 + 73, 10 + 105 + 235 + 20)


TOOL_PANEL_PLACE = re.compile(TOOL_PANEL_LINE + r"(-?\d+),(-?\d+) (\d+)x(\d+)")


def close_tool_panel_over(run, x, y):
    """The tool panel is a popup: while it shows, a click inside its place
    goes to it even where a window opened from it lies above (on a small
    screen the red packets' send button does). Escape closes it first."""
    place = run.last_log_match(TOOL_PANEL_PLACE)
    if not place:
        return
    px, py, width, height = (int(v) for v in place.groups())
    if not (px <= x < px + width and py <= y < py + height):
        return
    shown = lambda: any(w[1:] == (px, py, width, height) for w in run.screen.windows())
    if not shown():
        return
    run.screen.key("Escape")
    end = time.monotonic() + 3
    while shown() and time.monotonic() < end:
        time.sleep(0.1)


def click_in_red_packets(run, point):
    dialog = run.screen.window_of_size(*RED_PACKETS_SIZE)
    if not dialog:
        return False
    x, y = dialog[1] + point[0], dialog[2] + point[1]
    close_tool_panel_over(run, x, y)
    run.screen.click(x, y)
    return True


# The classroom exam window (600 x 536, the tool panel's exam button is type
# 7): its tabs, the type buttons (78 px, 88 px apart) and the paper rows
# (39 px high) of the setting page and its issue button, in the window; the
# correcting window (488 x 428) and its first row's button. Tests hold them
# (ExamManager.DemoDriverPlaces).
EXAM_BUTTON_LINE = re.compile(r"tool panel button 7 at (-?\d+),(-?\d+) (\d+)x(\d+)")
# The student's compete button once the ready phase is over (after its jump).
COMPETE_BUTTON_LINE = re.compile(r"competitive answer button at (-?\d+),(-?\d+) (\d+)x(\d+)")
EXAM_SIZE = (600, 536)
EXAM_SETTING_TAB = (253, 95)
EXAM_RECORD_TAB = (347, 95)
EXAM_ISSUE_BUTTON = (300, 484)
CORRECTING_SIZE = (488, 428)
CORRECTING_FIRST_ROW = (398, 156)


def exam_type(k):
    return 37 + 88 * k, 142


def exam_paper(i):
    return 510, 225 + 39 * i


def click_in_window(run, size, *points):
    window = run.screen.window_of_size(*size)
    if not window:
        return False
    for point in points:
        run.screen.click(window[1] + point[0], window[2] + point[1])
        time.sleep(0.3)
    return True


def exam_issue_enabled(run):
    """1 once the issue button shows red: a type and a paper are chosen."""
    window = run.screen.window_of_size(*EXAM_SIZE)
    colour = run.screen.pixel(window[1] + EXAM_ISSUE_BUTTON[0], window[2] + EXAM_ISSUE_BUTTON[1]) \
        if window else None
    return 1 if colour and colour[0] > 200 and colour[1] < 120 else 0
# The teacher's answer tool: the tool panel's answer tool (type 6), then the
# question setting and the answer result windows, each logged where it
# shows ("question setting shown at x,y wxh", "answer result shown at ...").
# In the setting (480 x 350 as logged) option B's round button is centred at
# (166, 143), green once marked, and "开始答题" (110 x 44) at (240, 299); in
# the result window (500 x 515) a running question's "结束答题" (110 x 44) is
# centred at (250, 461) and the tab "答题明细" (90 x 32) at (295, 121).
ANSWER_TOOL_BUTTON_LINE = re.compile(r"tool panel button 6 at (-?\d+),(-?\d+) (\d+)x(\d+)")
QUESTION_SETTING_LINE = re.compile(r"question setting shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
ANSWER_RESULT_LINE = re.compile(r"answer result shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
SETTING_OPTION_B = (166, 143)
SETTING_START = (240, 299)
RESULT_END = (250, 461)
RESULT_DETAIL_TAB = (295, 121)
# Its close button (24 x 24) in the head row's right margin of 12 px.
RESULT_CLOSE = (500 - 12 - 12, 12 + 12)


def point_in(run, pattern, offset):
    """A point of the window the client logged by `pattern`, once it shows."""
    found = run.last_log_match(pattern)
    if not found:
        return None
    x, y, width, height = (int(v) for v in found.groups())
    if not run.screen.window_of_size(width, height):
        return None
    return x + offset[0], y + offset[1]


def click_in(run, pattern, offset):
    at = point_in(run, pattern, offset)
    if at:
        run.screen.click(*at)
    return at is not None


def option_b_marked(run):
    at = point_in(run, QUESTION_SETTING_LINE, SETTING_OPTION_B)
    colour = run.screen.pixel(*at) if at else None
    return 1 if colour and colour[1] > colour[0] + 40 and colour[1] > colour[2] + 20 else 0
# The help centre: the classroom logs where its help button is ("help button
# shown at x,y wxh"), the frame where each page's controls show ("help centre
# NAME at x,y wxh": online_help, question_edit, submit_button, and the
# device-OK dialog's device_ok_confirm), the classroom where the answer's tip
# has its button ("submit question tip button at x,y wxh") and its click
# ("submit question tip confirmed").
HELP_BUTTON_LINE = re.compile(r"help button shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
HELP_CONTROL = r"help centre %s at (-?\d+),(-?\d+) (\d+)x(\d+)"
HELP_ONLINE_LINE = re.compile(HELP_CONTROL % "online_help")
HELP_EDIT_LINE = re.compile(HELP_CONTROL % "question_edit")
HELP_SUBMIT_LINE = re.compile(HELP_CONTROL % "submit_button")
HELP_CONFIRM_LINE = re.compile(HELP_CONTROL % "device_ok_confirm")
HELP_PAGE_SHOWN = re.compile(HELP_CONTROL % "close_button")
# What each role's user writes: the teacher is the one seen by the students.
HELP_DESCRIPTIONS = {"student": "摄像头打不开了，老师看不到我",
                     "teacher": "摄像头打不开了，学生看不到我"}
HELP_SENT = "FormOnlineHelp: asking for assistance"
SUBMIT_TIP_LINE = re.compile(r"submit question tip button at (-?\d+),(-?\d+) (\d+)x(\d+)")
SUBMIT_TIP_CONFIRMED = "submit question tip confirmed"


# The work-order chat frame the assistance reply opens ("work order chat at
# x,y wxh in the window"): a left press on its 30 px strip opens the page.
WORK_CHAT_LINE = re.compile(r"work order chat at (-?\d+),(-?\d+) (\d+)x(\d+) in the window")


def open_work_chat(run):
    frame = page_place(run, WORK_CHAT_LINE)
    if not frame:
        return False
    x, y, w, h = frame
    run.screen.click(x + w // 2, y + 15)
    return True


# The ticket's result dialog logs where its controls show ("ticket dialog
# option ID at x,y wxh", "ticket dialog score N at ...", "ticket dialog
# submit_button at ..."); Submit shows red once a score is given, and the
# confirmation's success its toast.
TICKET_SCORE_LINE = re.compile(r"ticket dialog score 4 at (-?\d+),(-?\d+) (\d+)x(\d+)")
TICKET_SUBMIT_LINE = re.compile(r"ticket dialog submit_button at (-?\d+),(-?\d+) (\d+)x(\d+)")
TICKET_CONFIRMED = "toast shown: 提交成功"


# The after-lesson feedback logs its parts the same way ("feedback KEY star
# N at ...", "feedback text_edit at ...", "feedback send_button at ...");
# its send button shows red once every row is rated and there is text.
FEEDBACK_STARS = (("teacherEvolution", 5), ("lessonInteractive", 4), ("functionFeeling", 5),
                  ("uiEvolution", 4), ("smoothly", 5))
FEEDBACK_TEXT_LINE = re.compile(r"feedback text_edit at (-?\d+),(-?\d+) (\d+)x(\d+)")
FEEDBACK_SEND_LINE = re.compile(r"feedback send_button at (-?\d+),(-?\d+) (\d+)x(\d+)")
FEEDBACK_SUGGESTION = "老师讲得很清楚"


def red_button_shows(run, pattern):
    """1 once the logged button shows the classroom's red (it is enabled)."""
    place = logged_place(run, pattern)
    return 1 if place and run.screen.red_at(place[0] + 24, place[1] + place[3] // 2) else 0


def rate_lesson(run):
    """Each row's stars, then the suggestion typed into the text box."""
    if not run.last_log_match(FEEDBACK_SEND_LINE):
        return False
    for key, stars in FEEDBACK_STARS:
        if not click_logged(run, re.compile(r"feedback %s star %d at (-?\d+),(-?\d+) (\d+)x(\d+)"
                                            % (key, stars))):
            return False
        time.sleep(0.2)
    if not click_logged(run, FEEDBACK_TEXT_LINE):
        return False
    # Keys typed before the click has focused the box would be lost.
    time.sleep(0.6)
    run.screen.type_text(FEEDBACK_SUGGESTION)
    return True


def type_description(run):
    if not click_logged(run, HELP_EDIT_LINE):
        return False
    # Keys typed before the click has focused the editor would be lost.
    time.sleep(0.6)
    run.screen.type_text(HELP_DESCRIPTIONS.get(run.role, HELP_DESCRIPTIONS["student"]))
    return True


def submit_help(run):
    """Submit, then the device-OK dialog's Submit once it shows."""
    text = run.client_log_text()
    submit = list(HELP_SUBMIT_LINE.finditer(text))
    confirm = list(HELP_CONFIRM_LINE.finditer(text))
    if confirm and (not submit or confirm[-1].start() > submit[-1].start()):
        return click_logged(run, HELP_CONFIRM_LINE)
    return click_logged(run, HELP_SUBMIT_LINE)


def logged_place(run, pattern):
    found = run.last_log_match(pattern)
    return tuple(int(v) for v in found.groups()[:4]) if found else None


# The tool panel's roster button (logged as type 0).
ROSTER_BUTTON_LINE = re.compile(r"tool panel button 0 at (-?\d+),(-?\d+) (\d+)x(\d+)")
# Its little blackboard button (type 8).
BLACKBOARD_BUTTON_LINE = re.compile(r"tool panel button 8 at (-?\d+),(-?\d+) (\d+)x(\d+)")

# The self-study room: the tool panel's study-room button is type 11; the
# task setting and the micro-lecture setting (588 x 428 both, one at a time)
# log where they show. Points inside them: the micro lectures' select
# button, a tile's check box (three tiles a row), the red button below.
STUDY_ROOM_BUTTON_LINE = re.compile(r"tool panel button 11 at (-?\d+),(-?\d+) (\d+)x(\d+)")
TASK_WINDOW_SIZE = (588, 428)
TASK_MICRO_SELECT = (505, 208)
TASK_RED_BUTTON = (294, 384)


def lecture_box(i):
    return 187 + 177 * i, 173


def lectures_checked(run, count):
    """1 once the first `count` tiles' boxes show red (checked)."""
    window = run.screen.window_of_size(*TASK_WINDOW_SIZE)
    if not window:
        return 0
    for i in range(count):
        x, y = lecture_box(i)
        colour = run.screen.pixel(window[1] + x - 5, window[2] + y - 5)
        if not colour or colour[0] < 180 or colour[1] > 130:
            return 0
    return 1


# The classroom's pages: the client logs where each lies in its window
# ("chat page at x,y wxh in the window at X,Y", "courseware page at ...")
# and when it has loaded.
CHAT_PAGE_LINE = re.compile(r"chat page at (-?\d+),(-?\d+) (\d+)x(\d+) in the window")
COURSEWARE_PAGE_LINE = re.compile(r"courseware page at (-?\d+),(-?\d+) (\d+)x(\d+) in the window")


def page_place(run, pattern):
    """Where a page shows on the screen (x, y, w, h), or None."""
    place = logged_place(run, pattern)
    window = run.screen.main_window()
    if not place or not window:
        return None
    return window[1] + place[0], window[2] + place[1], place[2], place[3]


# The demo chat page's input box fills the left of its 44 px bottom row;
# auto mode types keyboard characters only (see Screen.type_line).
CHAT_TEXT = "1/2 = 0.5, got it!"


def send_chat(run):
    page = page_place(run, CHAT_PAGE_LINE)
    if not page:
        return False
    x, y, _, h = page
    run.screen.click(x + 60, y + h - 22)
    run.screen.type_line(CHAT_TEXT)
    return True


# The demo chat page's screenshot button sits left of its send button at
# the right of the 44 px bottom row (two 13 px characters, 10 px padding, 6
# px apart). The overlay logs where the selection ends up ("capture
# selection at x,y wxh", screen pixels) and when it opens and closes.
CAPTURE_OPEN = "CScreenShotManager: the capture overlay opens"
# Cancelled or confirmed (the picture then goes to the chat).
CAPTURE_CLOSED = "CScreenShotManager: the capture overlay closes with"
CAPTURE_SENT = "==onStartScreenshot=do"
CAPTURE_SELECTION_LINE = re.compile(r"capture selection at (-?\d+),(-?\d+) (\d+)x(\d+)")


def click_screenshot_button(run):
    page = page_place(run, CHAT_PAGE_LINE)
    if not page:
        return False
    x, y, w, h = page
    run.screen.click(x + w - 6 - 46 - 6 - 23, y + h - 22)
    return True


# The demo chat page's emoticon button sits left of its screenshot button.
def click_emoji_button(run):
    page = page_place(run, CHAT_PAGE_LINE)
    if not page:
        return False
    x, y, w, h = page
    run.screen.click(x + w - 6 - 46 - 6 - 46 - 6 - 23, y + h - 22)
    return True


# The emotion panel logs where it shows on the screen; its first Default
# emotion (70 x 79) lies 10 px inside its grid, under the 50 px tab bar and
# the 4 px shadow margin.
EMOTION_PANEL_LINE = re.compile(r"CChatEmotionPanel shown at (-?\d+),(-?\d+) (\d+)x(\d+)")


def click_first_emotion(run):
    found = list(EMOTION_PANEL_LINE.finditer(run.client_log_text()))
    if not found:
        return False
    x, y = int(found[-1].group(1)), int(found[-1].group(2))
    run.screen.click(x + 4 + 10 + 35, y + 4 + 50 + 10 + 30)
    return True


# A selection over the middle of the courseware page, dragged from its top
# left to its bottom right.
def drag_selection(run):
    page = page_place(run, COURSEWARE_PAGE_LINE)
    if not page:
        return False
    x, y, w, h = page
    start = (x + w // 4, y + h // 4)
    end = (x + w * 3 // 4, y + h * 3 // 4)
    run.screen.drag([start] + [(start[0] + (end[0] - start[0]) * i // 8,
                                start[1] + (end[1] - start[1]) * i // 8) for i in range(1, 9)])
    return True


# A cut over the board's top left, its orange title band in it, to send
# to the chat (confirm_capture: a double click in the selection sends it as
# 确定 does).
def drag_band_selection(run):
    board = board_place(run)
    if not board:
        return False
    x, y, w, h = board
    start = (x + w // 20, y + 2)
    end = (x + w * 9 // 20, y + h * 9 // 20)
    run.screen.drag([start] + [(start[0] + (end[0] - start[0]) * i // 8,
                                start[1] + (end[1] - start[1]) * i // 8) for i in range(1, 9)])
    return True


def chat_orange(run):
    """Where the chat page's messages show the slide's orange title band."""
    page = page_place(run, CHAT_PAGE_LINE)
    if not page:
        return []
    x, y, w, h = page
    points = [(x + i, y + j) for j in range(40, h - 44, 3) for i in range(4, w - 4, 3)]
    return [p for p, c in zip(points, run.screen.pixels(points)) if orange_band(c)]


def chat_picture_shown(run):
    """The chat page shows a screenshot with the slide's orange title band:
    the picture itself, not its grey stand-in."""
    return len(chat_orange(run)) >= 100


def click_chat_picture(run):
    found = chat_orange(run)
    if len(found) < 100:
        return False
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    run.screen.click((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
    return True


# The picture viewer logs where it shows the picture, and its end.
PREVIEW_LINE = re.compile(r"picture viewer shows the picture at (-?\d+),(-?\d+) (\d+)x(\d+)")
PREVIEW_LEFT = "====leave===ImageTool======="


def preview_shown(run):
    """The viewer shows the chat's picture: the slide's orange, undimmed, in
    the place it logged."""
    place = run.last_log_match(PREVIEW_LINE)
    if not place or log_count(run, PREVIEW_LEFT) >= log_count(run, PREVIEW_LINE):
        return False
    x, y, w, h = (int(v) for v in place.groups())
    points = [(x + i, y + j) for j in range(1, h - 1, 3) for i in range(1, w - 1, 3)]
    return sum(1 for c in run.screen.pixels(points) if orange_band(c)) >= 50


# A press on the dimmed screen beside the picture closes the viewer.
def click_beside_preview(run):
    place = run.last_log_match(PREVIEW_LINE)
    window = run.screen.main_window()
    if not place or not window:
        return False
    x, y, _, h = (int(v) for v in place.groups())
    if x - window[1] < 40:
        return False
    run.screen.click(window[1] + 20, y + h // 2)
    return True


# The demo courseware page's board (demo/pages/room.html): 16:9 in the
# middle of the page, 28 px left below it for the pager; the slides measure
# in hundredths of its height.
def board_place(run):
    page = page_place(run, COURSEWARE_PAGE_LINE)
    if not page:
        return None
    x, y, w, h = page
    h -= 28
    bw = min(w - 24, h * 16 // 9)
    bh = bw * 9 // 16
    return x + (w - bw) // 2, y + max(4, (h - bh) // 2), bw, bh


def board_point(board, across, down):
    return board[0] + int(across * board[3] / 100), board[1] + int(down * board[3] / 100)


# Each slide of the demo deck has a circle (centre 28, 72, radius 20) cut in
# equal parts, the first ones from the top clockwise blue: slide N shows N
# blue quarters, the top right one first.
SLIDE_QUARTERS = ((38, 62), (38, 82), (18, 82), (18, 62))


def quarter_points(board):
    return [board_point(board, *q) for q in SLIDE_QUARTERS]


def blue(colour):
    return bool(colour) and colour[2] > 180 and colour[0] < 110


def ink_red(colour):
    return bool(colour) and colour[0] > 180 and colour[1] < 120 and colour[2] < 120


def class_slide(run):
    """The slide the class's board was last turned to (from 1), or None."""
    page = None
    for r in run.classroom.record():
        if r.get("ev") == "packet" and r.get("dir") == "out" and r.get("name") == "whiteboard_data":
            args = r.get("args")
            command = args[0] if isinstance(args, list) and args else None
            if (isinstance(command, list) and len(command) > 4 and command[3] == "!switch-slide" and
                    isinstance(command[4], list) and command[4]):
                page = int(command[4][0]) + 1
    return page


def shows_class_slide(run, colours):
    """Whether the board's quarters (colours read at SLIDE_QUARTERS) show the
    class's slide; true when it was never turned."""
    page = class_slide(run)
    return page is None or sum(blue(c) for c in colours) == page


def stroke_shown(run):
    """The board shows the class's slide and, over it, the last stroke sent,
    in red at its middle point (a page turn painted after the stroke would
    have wiped it)."""
    strokes = board_commands(run, "!stroke")
    board = board_place(run)
    if not strokes or not board or not isinstance(strokes[-1], dict):
        return False
    points = strokes[-1].get("points") or []
    if len(points) < 2:
        return False
    middle = points[len(points) // 2]
    drawn = (board[0] + int(middle[0] * board[2]), board[1] + int(middle[1] * board[3]))
    colours = run.screen.pixels(quarter_points(board) + [drawn])
    return shows_class_slide(run, colours[:4]) and ink_red(colours[4])


# The lecturer tile sits at the top of the side column, above the tabs over
# the chat page: its video (the stand-in's colour bars) shows there as
# strongly coloured pixels, its empty avatar as greys.
def lecturer_video(run):
    page = page_place(run, CHAT_PAGE_LINE)
    window = run.screen.main_window()
    if not page or not window:
        return False
    x, y, w, _ = page
    top, bottom = window[2] + run.title_bar_height() + 8, y - 50
    points = [(x + w * i // 12, top + (bottom - top) * j // 6) for i in range(1, 12) for j in range(1, 6)]
    colours = [c for c in run.screen.pixels(points) if c]
    vivid = sum(max(c) - min(c) > 120 for c in colours)
    return bool(colours) and vivid * 3 > len(colours)


# The demo chat page's messages: boxes on its light background below its
# 36 px header, above its 44 px input row; counted down a column 20 px in.
CHAT_BACKGROUND = (0xF4, 0xF6, 0xFA)


def chat_messages_shown(run):
    page = page_place(run, CHAT_PAGE_LINE)
    if not page:
        return 0
    x, y, _, h = page
    column = run.screen.pixels([(x + 20, row) for row in range(y + 40, y + h - 44, 2)])
    boxes, run_length = 0, 0
    for c in column + [CHAT_BACKGROUND]:
        if c and max(abs(a - b) for a, b in zip(c, CHAT_BACKGROUND)) > 6:
            run_length += 1
        else:
            boxes += run_length >= 10
            run_length = 0
    return boxes


# A stroke across the left half of the demo courseware page's board, clear
# of the wall tiles on its right; drawn once the board shows the slide the
# class is on, so that the turn's repaint comes before it.
def draw_stroke(run):
    page = page_place(run, COURSEWARE_PAGE_LINE)
    board = board_place(run)
    if not page or not board:
        return False
    if not shows_class_slide(run, run.screen.pixels(quarter_points(board))):
        return False
    x, y, w, h = page
    points = [(x + w * (15 + 2 * i) // 100, y + h * (80 - i - (i % 3) * 2) // 100) for i in range(16)]
    run.screen.drag(points)
    return True


# The side panel's rank tab: the classroom logs where it and the rank list
# under it show ("class rank tab at x,y wxh, its list at x,y wxh"). A small
# lesson's list has two tabs (88 x 24) centred in a 30 px bar at its top,
# "小组排行" left of the middle and "全部排行" right of it.
RANK_TAB_LINE = re.compile(r"class rank tab at (-?\d+),(-?\d+) (\d+)x(\d+), its list at "
                           r"(-?\d+),(-?\d+) (\d+)x(\d+)")
# The round ranking panel after a quiz ("round ranking shown at x,y wxh, N groups").
ROUND_RANK_LINE = re.compile(r"round ranking shown at (-?\d+),(-?\d+) (\d+)x(\d+), (\d+) groups")


def click_whole_rank(run):
    place = run.last_log_match(RANK_TAB_LINE)
    if not place:
        return False
    x, y, width = (int(v) for v in place.groups()[4:7])
    run.screen.click(x + width // 2 + 44, y + 15)
    return True


# The goods: the floating goods button (63 x 56) on the courseware area's
# left edge toggles the goods box page (420 x 390 and its 8 px arrow strip).
GOODS_BUTTON_SIZE = (63, 56)
GOODS_BOX_SIZE = (428, 390)
GOODS_BOX_LOADED = "CSpuGoodsBoxWidget webview receiveMessage: sendMessageToQt onLoadSuccess"
GOODS_LISTED = re.compile(r"CSpuGoodsBoxWidget::updateGoodsBoxData: \[\d")


# The teacher's shop window (650 x 560, the tool panel's goods button is
# type 10) over demo/pages/shopwindow.html: a 44 px header, goods cards 84 px
# high 10 px apart from 10 px below it, each with its 64 px wide "选择" 10 px
# from the card's right (the cards 12 px from the page's sides), and
# "推荐给学生" (140 x 32) in the 52 px footer, 14 px from the right, "关闭"
# (56 px wide) 10 px left of it.
GOODS_TOOL_LINE = re.compile(r"tool panel button 10 at (-?\d+),(-?\d+) (\d+)x(\d+)")
SHOP_WINDOW_SIZE = (650, 560)
SHOP_PAGE_LOADED = "CSpuShopWindowWidget webview receiveMessage: sendMessageToQt onLoadSuccess"


def shop_choose(i):
    return SHOP_WINDOW_SIZE[0] - 12 - 10 - 32, 44 + 10 + 42 + 94 * i


SHOP_RECOMMEND = (SHOP_WINDOW_SIZE[0] - 14 - 70, SHOP_WINDOW_SIZE[1] - 26)
SHOP_CLOSE = (SHOP_WINDOW_SIZE[0] - 14 - 140 - 10 - 28, SHOP_WINDOW_SIZE[1] - 26)


def click_goods_button(run):
    return click_in_window(run, GOODS_BUTTON_SIZE, (GOODS_BUTTON_SIZE[0] // 2, GOODS_BUTTON_SIZE[1] // 2))


def goods_box_shown(run):
    return 1 if run.screen.window_of_size(*GOODS_BOX_SIZE) else 0


def goods_box_painted(run):
    """1 once the goods box shows its page: the red header across its top,
    150 px into the page right of the arrow strip, 18 px down."""
    box = run.screen.window_of_size(*GOODS_BOX_SIZE)
    if not box:
        return 0
    row = run.screen.pixels([(box[1] + 8 + 150 + dx, box[2] + 18) for dx in range(-4, 5)])
    return 1 if all(c and c[0] > 200 and c[1] < 110 and c[2] < 110 for c in row) else 0
# The classroom logs where its device button is ("device button shown at
# x,y wxh"), the device detect dialog where its hands-on parts are ("device
# detect NAME at x,y wxh": capture_widget, drawing_board, detected_button)
# and its end ("FormDeviceDetect: done").
DEVICE_BUTTON_LINE = re.compile(r"device button shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
DEVICE_DIALOG = r"device detect %s at (-?\d+),(-?\d+) (\d+)x(\d+)"
DEVICE_DIALOG_BOARD = re.compile(DEVICE_DIALOG % "drawing_board")
DEVICE_DIALOG_DONE = re.compile(DEVICE_DIALOG % "detected_button")
DEVICE_DIALOG_CLOSED = "FormDeviceDetect: done"


def draw_on_tablet(run):
    """A wave across the tablet page's drawing board, as a pen would draw."""
    place = logged_place(run, DEVICE_DIALOG_BOARD)
    if not place:
        return False
    x, y, w, h = place
    points = [(x + w * (8 + 6 * i) // 100, y + h * (30 + 40 * (i % 2)) // 100) for i in range(15)]
    run.screen.drag(points)
    return True


def ink_on_tablet(run):
    """1 once the board shows a red stroke (the board draws in red), else 0."""
    place = logged_place(run, DEVICE_DIALOG_BOARD)
    if not place:
        return 0
    red = sum(r > 180 and g < 120 and b < 120 for _, _, (r, g, b) in run.screen.area(*place))
    return 1 if red > 20 else 0


# The team choice window logs each card in view ("team card SEQ at ..."),
# the rank windows their "继续" once shown and each press of it.
TEAM_CARD_2_LINE = re.compile(r"team card 2 at (-?\d+),(-?\d+) (\d+)x(\d+)")
RANK_CONTINUE_LINE = re.compile(r"team rank board \w* shown, its continue at (-?\d+),(-?\d+) (\d+)x(\d+)")
RANK_CONTINUED = re.compile(r"team rank board \w* continued")


# The about dialog (340 x 470) logs where its close button shows; the
# first-use guide logs each step with its bubble's button, and its closing.
ABOUT_SIZE = (340, 470)
ABOUT_SHOWN = "about dialog shown, its close button at "
ABOUT_CLOSE_LINE = re.compile(r"about dialog shown, its close button at (-?\d+),(-?\d+) (\d+)x(\d+)")
GUIDE_STEP_LINE = {n: re.compile(r"guide step %d shown, its button at (-?\d+),(-?\d+) (\d+)x(\d+)" % n)
                   for n in (1, 2)}
GUIDE_CLOSED = "guide closed in step"


# The recorded-lesson room logs where its mode card, start button, box
# buttons and bar buttons show ("rec WHAT at x,y wxh"), and its states.
REC_CARD_LINE = re.compile(r"rec courseware card at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_START_LINE = re.compile(r"rec start button at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_BOX_LINE = re.compile(r"rec box button at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_PAUSE_LINE = re.compile(r"rec pause button at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_STOP_LINE = re.compile(r"rec stop button at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_KEY_POINT_LINE = re.compile(r"tool panel button 1 at (-?\d+),(-?\d+) (\d+)x(\d+)")
REC_CARD_CLICKED = "rec mode card clicked: courseware"
REC_RECORDING = "rec state: recording"
REC_KEY_POINT = "rec key point marked at"
REC_PAUSED = "rec state: paused"
REC_RESUMED = "rec state: recording again"
REC_STATUS_PATH = "/vo-api/vo-lec/selfStudyRoom/update/roomStatus"
# The board's resource library button, the rows of its course panel and the
# room's document tabs, as logged where they show.
RESOURCE_BUTTON_LINE = re.compile(r"resource library button at (-?\d+),(-?\d+) (\d+)x(\d+)")
COURSE_ROW_LINE = {n: re.compile(r"course panel row %d at (-?\d+),(-?\d+) (\d+)x(\d+)" % n)
                   for n in (1, 2)}
REC_TAB_LINE = {n: re.compile(r"rec document tab %d at (-?\d+),(-?\d+) (\d+)x(\d+)" % n)
                for n in (1, 2)}
PALETTE_MESSAGE = "CCoursewareWidget in onSendPaletteMessage"


class Do:
    """A person's action: `act(run)` tries it in auto mode (True once it
    acted), `count(run)` counts what shows it was done (done when it has
    grown since the scene's last action was done, so that an action taken
    during a pause counts), `hint` tells a person what to click; `shown(run)`,
    when given, is what the screen shows once the client has painted what was
    done: the step ends when it holds too. A `state` action's count is 1
    while what it brings about holds (a window open, an option marked): it
    is done whenever that holds."""

    def __init__(self, hint, act, count, repeat=4.0, shown=None, state=None):
        self.hint = hint
        self.act = act
        self.count = count
        self.repeat = repeat  # seconds before auto mode acts again
        self.shown = shown
        self.state = state


def _stage_do(button, request, hint):
    return Do(hint, lambda run: click_stage_button(run, button),
              lambda run: run.classroom.count("packet", "in", "event", request), repeat=15.0)


# The student bar logs where its skin and hands-up buttons show, the skin
# chooser each server skin's swatch once its list is in, and the skin package
# and the theme once installed and applied.
BAR_SKIN_LINE = re.compile(r"student bar button skin at (-?\d+),(-?\d+) (\d+)x(\d+)")
BAR_HANDS_UP_LINE = re.compile(r"student bar button hands up at (-?\d+),(-?\d+) (\d+)x(\d+)")
SKIN_SWATCH_LINE = re.compile(r"skin chooser swatch 9001 at (-?\d+),(-?\d+) (\d+)x(\d+)")
SKIN_INSTALLED = "skin package: skin 9001 installed"
SKIN_APPLIED = "skin chooser: applying theme 5 skin 9001"


# The classroom logs where its student tab is ("student tab shown at x,y
# wxh") and each choice of it.
STUDENT_TAB_LINE = re.compile(r"student tab shown at (-?\d+),(-?\d+) (\d+)x(\d+)")


def click_student_tab(run):
    return click_logged(run, STUDENT_TAB_LINE)


# The student list logs where "自动" is once shown, and its rotation pop-up
# where its switch is.
ROTATION_BUTTON_LINE = re.compile(r"student list: rotation button at (-?\d+),(-?\d+) (\d+)x(\d+)")
ROTATION_SWITCH_LINE = re.compile(r"student list: rotation pop-up switch at "
                                  r"(-?\d+),(-?\d+) (\d+)x(\d+)")


# The classroom's chat tab, beside its student tab ("chat tab shown at x,y wxh").
CHAT_TAB_LINE = re.compile(r"chat tab shown at (-?\d+),(-?\d+) (\d+)x(\d+)")


# The student list's search box logs its place ("student search box shown at
# x,y wxh"); a finished search logs its count ("student search: N results for
# TEXT (sorted)").
SEARCH_BOX_LINE = re.compile(r"student search box shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
SEARCH_SORTED_LINE = re.compile(r"student search: (\d+) results for (.*) \(sorted\)")


def search_students(run, text):
    if not click_logged(run, SEARCH_BOX_LINE):
        return False
    run.screen.type_text(text)
    run.screen.key("Return")
    return True


def searches_for(run, text):
    """Finished searches for exactly this text: a key that the client read
    after xdotool gave its borrowed keycode back leaves a search for less,
    and the step types again."""
    return sum(1 for found in SEARCH_SORTED_LINE.finditer(run.client_log_text())
               if found.group(2) == text)


# The hands-up tool logs where it stands with each count, its list where it
# shows with its close button, and the student list where each shown head is.
HANDS_UP_TOOL_LINE = re.compile(r"hands-up tool at (-?\d+),(-?\d+) (\d+)x(\d+), [1-9]\d* hands")
HANDS_UP_CLOSE_LINE = re.compile(r"hands-up list shown at [^,]+,[^,]+, its close at "
                                 r"(-?\d+),(-?\d+) (\d+)x(\d+)")
HEAD_10003_LINE = re.compile(r"student head 10003 at (-?\d+),(-?\d+) (\d+)x(\d+)")
HOVER_TOOL_SIZE = (240, 53)


# The group room. A student's connect tip logs its apply button and the
# notes their submit button; the teacher's tool panel button is type 9, the
# creator (530 x 504) logs where it shows: its first two candidate rows and
# "开始连线" at these points of it; it logs each count of chosen students.
DRILL_TIP_LINE = re.compile(r"group room connect tip shown, its button at (-?\d+),(-?\d+) (\d+)x(\d+)")
DRILL_NOTES_LINE = re.compile(r"group room notes shown, the submit at (-?\d+),(-?\d+) (\d+)x(\d+)")
GROUP_ROOM_TOOL_LINE = re.compile(r"tool panel button 9 at (-?\d+),(-?\d+) (\d+)x(\d+)")
DRILL_CREATOR_LINE = re.compile(r"group room creator shown at (-?\d+),(-?\d+) (\d+)x(\d+)")
CREATOR_BOXES = ((56, 164), (56, 190))  # the first two rows' check boxes
CREATOR_OPEN = (265, 454)


DOES = {
    "enter": Do("在首页点击「进入课堂」", lambda run: run.enter_from_home(),
                lambda run: run.classroom.count("connect")),
    "sign_in": Do("点击签到卡片上的「签到」",
                  lambda run: run.screen.click_red(sign_in_button),
                  lambda run: run.classroom.count("packet", "in", "event", "sign_on")),
    "grab_red_packet": Do("点击红包抢金币",
                          lambda run: run.screen.click_red(red_packet),
                          lambda run: run.classroom.count("packet", "in", "event", "grab_red_packet")),
    "start_lesson": Do("点击课件区下方的「开始上课」", click_start_lesson,
                       lambda run: run.classroom.count("packet", "in", "event", "start_lesson")),
    "mute_all": _stage_do("mute_all", "off_user_mic", "点击左侧上台栏的「全体静音」"),
    "praise_all": _stage_do("praise_all", "praise", "点击左侧上台栏的「全体表扬」"),
    "step_down_all": _stage_do("step_down_all", "off_table", "点击左侧上台栏的「全部下台」"),
    "open_student_list": Do("点击右侧的「班级信息」", click_student_tab,
                            lambda run: run.client_log_text().count("side tab: the student list")),
    "open_chat": Do("点击右侧的「聊天」", lambda run: click_logged(run, CHAT_TAB_LINE),
                    lambda run: run.client_log_text().count("side tab: the chat")),
    "search_students": Do("点击学生列表上方的搜索框，输入「小」并回车",
                          lambda run: search_students(run, "小"),
                          lambda run: searches_for(run, "小"),
                          repeat=8.0),
    "open_hands_up_list": Do("点击右下角跳动的举手按钮",
                             lambda run: click_logged(run, HANDS_UP_TOOL_LINE),
                             lambda run: run.classroom.count("packet", "in", "event", "hands_up_list")),
    "close_hands_up_list": Do("点击举手列表右上角的关闭",
                              lambda run: click_logged(run, HANDS_UP_CLOSE_LINE),
                              lambda run: 0 if run.screen.window_of_size(311, 350) else 1),
    "open_head_tool": Do("在学生列表中点击小明的头像",
                         lambda run: click_logged(run, HEAD_10003_LINE),
                         lambda run: 1 if run.screen.window_of_size(*HOVER_TOOL_SIZE) else 0),
    "open_hover_tool": Do("点击一个学生的视频", click_tile,
                          lambda run: 1 if run.screen.window_of_size(80, 40) else 0),
    "open_gift_menu": Do("点击学生视频右下角的点赞数", click_praise_count,
                         lambda run: 1 if run.screen.window_of_size(202, 63) else 0),
    "give_thumb": Do("在点赞菜单中点击「大拇指」", click_thumb,
                     lambda run: run.classroom.count("packet", "in", "event", "praise")),
    "give_flower": Do("在点赞菜单中点击「小红花」", lambda run: click_gift(run, 1),
                      lambda run: run.classroom.count("packet", "in", "event", "praise")),
    "open_tile_red_packet": Do("点击学生的视频，再点击气泡中的红包",
                               click_tile_red_packet,
                               lambda run: 1 if run.screen.window_of_size(*ONE_RED_PACKET_SIZE) else 0),
    "send_tile_red_packet": Do("在红包中输入 5 并点击「发送」",
                               lambda run: send_one_red_packet(run, "5"),
                               lambda run: run.classroom.count("packet", "in", "event",
                                                               "award_specific_red_packet"),
                               repeat=6.0),
    "choose_b": Do("在答题卡上点击「B」", lambda run: click_answer_button(run, "B"),
                   lambda run: option_chosen(run, "B")),
    "submit_answer": Do("点击答题卡右侧的红色提交按钮",
                        lambda run: click_answer_button(run, "submit"),
                        lambda run: run.classroom.count("packet", "in", "event", "submit_question")),
    # Entering when a device check is due: the check opens before the lesson.
    "enter_to_check": Do("在首页点击「进入课堂」", lambda run: run.enter_from_home(),
                         lambda run: run.client_log_text().count(DEVICE_CHECK_OPEN), repeat=10.0),
    "answer_works": Do("在设备检测中点击「能看到」「听得到」或「看得到」", click_works,
                       lambda run: log_count(run, JUDGED_WELL), repeat=3.0),
    "open_tool_bar": Do("点击课件区下方的「工具栏」", lambda run: click_logged(run, TOOL_BAR_LINE),
                        lambda run: run.client_log_text().count(TOOL_PANEL_LINE)),
    "open_red_packets": Do("在工具栏中点击「发红包」",
                           lambda run: click_logged(run, RED_PACKETS_BUTTON_LINE),
                           lambda run: 1 if run.screen.window_of_size(*RED_PACKETS_SIZE) else 0),
    "send_red_packet": Do("在发红包窗口中点击「发红包」",
                          lambda run: click_in_red_packets(run, RED_PACKETS_SEND_BUTTON),
                          lambda run: run.classroom.count("packet", "in", "event",
                                                          "award_red_packet#1.9.0")),
    "open_red_packet_history": Do("点击发红包窗口的「红包记录」",
                                  lambda run: click_in_red_packets(run, RED_PACKETS_HISTORY_TAB),
                                  lambda run: run.classroom.count("packet", "in", "event",
                                                                  "red_packet_list")),
    "choose_pen": Do("点击课件区下方工具条上的画笔", lambda run: click_logged(run, PEN_BUTTON_LINE),
                     lambda run: len(PEN_CHOSEN.findall(run.client_log_text()))),
    "next_page": Do("按键盘上的 → 键翻到下一页", press_right_on_pen,
                    lambda run: board_commands(run, "!switch-slide").count([1])),
    "open_exam": Do("在工具栏中点击「课堂考试」", lambda run: click_logged(run, EXAM_BUTTON_LINE),
                    lambda run: 1 if run.screen.window_of_size(*EXAM_SIZE) else 0),
    "open_exam_records": Do("在课堂考试窗口中点击「考试记录」",
                            lambda run: click_in_window(run, EXAM_SIZE, EXAM_RECORD_TAB),
                            lambda run: run.classroom.count("packet", "in", "event", "doorexam_record")),
    "choose_exam_paper": Do("点击「考试设置」，选第二个类型和第二份试卷（时长10分钟）",
                            lambda run: click_in_window(run, EXAM_SIZE, EXAM_SETTING_TAB,
                                                        exam_type(1), exam_paper(1)),
                            exam_issue_enabled),
    "issue_exam_paper": Do("点击「下发试卷」",
                           lambda run: click_in_window(run, EXAM_SIZE, EXAM_ISSUE_BUTTON),
                           lambda run: run.classroom.count("packet", "in", "event", "doorexam_ready")),
    "open_correcting_row": Do("在批改窗口中点击第一个学生的「去批改」或「查看」",
                              lambda run: click_in_window(run, CORRECTING_SIZE, CORRECTING_FIRST_ROW),
                              lambda run: run.classroom.count("packet", "in", "event",
                                                              "orx_fbquestion_user_answer")),
    "open_answer_tool": Do("在工具栏中点击「答题器」",
                           lambda run: click_logged(run, ANSWER_TOOL_BUTTON_LINE),
                           lambda run: log_count(run, QUESTION_SETTING_LINE)),
    "mark_b": Do("在答题器中点击「B」设为正确答案",
                 lambda run: click_in(run, QUESTION_SETTING_LINE, SETTING_OPTION_B),
                 option_b_marked),
    "start_question": Do("点击答题器的「开始答题」",
                         lambda run: click_in(run, QUESTION_SETTING_LINE, SETTING_START),
                         lambda run: run.classroom.count("packet", "in", "event", "start_question")),
    "end_answer": Do("点击答题情况下方的「结束答题」",
                     lambda run: click_in(run, ANSWER_RESULT_LINE, RESULT_END),
                     lambda run: 1 if run.screen.message_box() else 0),
    "confirm_end": Do("在提示框中点击「确定」", lambda run: run.screen.confirm_box(),
                      lambda run: run.classroom.count("packet", "in", "event", "end_question")),
    "close_answer_result": Do("点击答题情况窗口右上角的「×」",
                              lambda run: click_in(run, ANSWER_RESULT_LINE, RESULT_CLOSE),
                              lambda run: 0 if run.screen.window_of_size(500, 515) else 1),
    "open_answer_detail": Do("点击答题情况的「答题明细」",
                             lambda run: click_in(run, ANSWER_RESULT_LINE, RESULT_DETAIL_TAB),
                             lambda run: run.classroom.count("packet", "in", "event",
                                                             "question_result_page")),
    "apply_drill_room": Do("点击课件区右下角的「申请加入」", lambda run: click_logged(run, DRILL_TIP_LINE),
                           lambda run: log_count(run, "group room notes shown")),
    "confirm_drill_apply": Do("在「小组教室须知」中点击「提交申请」",
                              lambda run: click_logged(run, DRILL_NOTES_LINE),
                              lambda run: run.classroom.count("packet", "in", "event",
                                                              "apply_join_drill_room")),
    "open_group_room": Do("在工具栏中点击「小组教室」", lambda run: click_logged(run, GROUP_ROOM_TOOL_LINE),
                          lambda run: run.classroom.count("packet", "in", "event", "drill_room_state")),
    "choose_first_drill_student": Do("在「选择学生」中勾选第一位学生",
                                     lambda run: click_in(run, DRILL_CREATOR_LINE, CREATOR_BOXES[0]),
                                     lambda run: log_count(run, "group room creator: 1 chosen")),
    "choose_second_drill_student": Do("再勾选第二位学生",
                                      lambda run: click_in(run, DRILL_CREATOR_LINE, CREATOR_BOXES[1]),
                                      lambda run: log_count(run, "group room creator: 2 chosen")),
    "open_drill_room": Do("点击「开始连线」", lambda run: click_in(run, DRILL_CREATOR_LINE, CREATOR_OPEN),
                          lambda run: run.classroom.count("packet", "in", "event", "open_drill_room")),
    "open_pk_selection": Do("在工具栏中点击「视频PK」", lambda run: click_logged(run, PK_TOOL_LINE),
                            lambda run: run.client_log_text().count("PK selection shown at ")),
    # 1 V 1 is chosen when the window opens.
    "confirm_pk": Do("选择「1 V 1」，点击「开启PK模式」",
                     lambda run: click_logged(run, PK_SELECTION_LINE),
                     lambda run: run.classroom.count("packet", "in", "event", "pk_ready"),
                     repeat=15.0),
    "open_help": Do("点击标题栏右侧的帮助按钮「?」", lambda run: click_logged(run, HELP_BUTTON_LINE),
                    lambda run: log_count(run, HELP_PAGE_SHOWN)),
    "go_online_help": Do("在帮助中心点击「在线帮助」", lambda run: click_logged(run, HELP_ONLINE_LINE),
                         lambda run: log_count(run, HELP_EDIT_LINE)),
    "describe_problem": Do("在问题描述框中写下你遇到的问题（至少5个字）", type_description,
                           lambda run: run.client_log_text().count("FormOnlineHelp: Submit enabled"),
                           repeat=6.0),
    "submit_help": Do("点击「提交」，设备没问题的提示框中再点「提交」", submit_help,
                      lambda run: run.client_log_text().count(HELP_SENT), repeat=2.0),
    "dismiss_tip": Do("在提示框上点击「知道了」", lambda run: click_logged(run, SUBMIT_TIP_LINE),
                      lambda run: run.client_log_text().count(SUBMIT_TIP_CONFIRMED),
                      repeat=2.0),
    "open_work_chat": Do("点击右侧红色的「在线帮助」条，打开与技术人员的会话", open_work_chat,
                         lambda run: run.service.count("/demo/workchat-shown"),
                         repeat=6.0),
    "rate_ticket": Do("在结果确认框中点第四个表情，给技术人员的服务评分",
                      lambda run: click_logged(run, TICKET_SCORE_LINE),
                      lambda run: red_button_shows(run, TICKET_SUBMIT_LINE), repeat=2.0),
    "confirm_ticket": Do("点击结果确认框下方的「提交」", lambda run: click_logged(run, TICKET_SUBMIT_LINE),
                         lambda run: run.service.count("/vo-api/vo-device/workOrder/confirmTicket"),
                         repeat=3.0),
    "rate_lesson": Do("给课后评价的五项都打上星，并在右边写一句建议", rate_lesson,
                      lambda run: red_button_shows(run, FEEDBACK_SEND_LINE), repeat=6.0),
    "send_feedback": Do("点击课后评价下方的「提交」", lambda run: click_logged(run, FEEDBACK_SEND_LINE),
                        lambda run: run.service.count("/vo-api/vo-vantis/questionnaire/postResult"),
                        repeat=3.0),
    "open_study_tasks": Do("在工具栏中点击「自习室」", lambda run: click_logged(run, STUDY_ROOM_BUTTON_LINE),
                           lambda run: run.client_log_text().count("study task setting shown at ")),
    "open_micro_lectures": Do("在任务模式中点击「精品微课学习」的「去选择」",
                              lambda run: click_in_window(run, TASK_WINDOW_SIZE, TASK_MICRO_SELECT),
                              lambda run: run.client_log_text().count("micro lecture setting shown at ")),
    "pick_micro_lectures": Do("勾选前两个微课",
                              lambda run: click_in_window(run, TASK_WINDOW_SIZE, lecture_box(0),
                                                          lecture_box(1)),
                              lambda run: lectures_checked(run, 2)),
    "confirm_micro_lectures": Do("点击「确定」回到任务模式",
                                 lambda run: click_in_window(run, TASK_WINDOW_SIZE, TASK_RED_BUTTON),
                                 lambda run: run.client_log_text().count("study task setting shown at ")),
    "start_study": Do("点击「开始任务」",
                      lambda run: click_in_window(run, TASK_WINDOW_SIZE, TASK_RED_BUTTON),
                      lambda run: run.classroom.count("packet", "in", "event", "studyroom_start"),
                      repeat=15.0),
    "open_roster": Do("在工具栏中点击「花名册」", lambda run: click_logged(run, ROSTER_BUTTON_LINE),
                      lambda run: run.classroom.count("packet", "in", "event", "muster_roster_list")),
    "raise_hand": Do("点击下方工具条右侧的「举手」", lambda run: click_logged(run, BAR_HANDS_UP_LINE),
                     lambda run: run.classroom.count("packet", "in", "event", "hands_up")),
    "open_skins": Do("点击下方工具条左侧的「换肤」", lambda run: click_logged(run, BAR_SKIN_LINE),
                     lambda run: log_count(run, "skin chooser swatch 9001 at")),
    "download_skin": Do("在换肤窗口中点击「橘子汽水」下载皮肤",
                        lambda run: click_logged(run, SKIN_SWATCH_LINE),
                        lambda run: log_count(run, SKIN_INSTALLED), repeat=10.0),
    "apply_skin": Do("再次点击「橘子汽水」换上皮肤", lambda run: click_logged(run, SKIN_SWATCH_LINE),
                     lambda run: log_count(run, SKIN_APPLIED)),
    "open_blackboard": Do("在工具栏中点击「小黑板」", lambda run: click_logged(run, BLACKBOARD_BUTTON_LINE),
                          lambda run: run.classroom.count("packet", "in", "event",
                                                          "open_flexible_blackboard")),
    "send_chat": Do("在右侧聊天框输入一句话并按回车", send_chat,
                    lambda run: run.classroom.count("packet", "in", "event", "chat_message")),
    "open_capture": Do("点击聊天框下方的「截图」", click_screenshot_button,
                       lambda run: run.client_log_text().count(CAPTURE_OPEN), repeat=6.0),
    "open_emotions": Do("点击聊天框下方的「表情」", click_emoji_button,
                        lambda run: log_count(run, EMOTION_PANEL_LINE), repeat=4.0),
    "pick_emotion": Do("在表情面板中点击一个表情", click_first_emotion,
                       lambda run: run.classroom.count("packet", "in", "event", "chat_message"),
                       repeat=4.0),
    "drag_selection": Do("按住鼠标在课件上拖出一个截图区域", drag_selection,
                         lambda run: log_count(run, CAPTURE_SELECTION_LINE), repeat=3.0),
    "drag_band_selection": Do("按住鼠标从课件左上角拖出一个截图区域", drag_band_selection,
                              lambda run: log_count(run, CAPTURE_SELECTION_LINE), repeat=3.0),
    "confirm_capture": Do("点击截图区域下方的「确定」把截图发到聊天",
                          lambda run: click_logged(run, CAPTURE_SELECTION_LINE, double=True),
                          lambda run: run.client_log_text().count(CAPTURE_SENT), repeat=4.0),
    "open_preview": Do("点击聊天中发出的截图，查看大图", click_chat_picture,
                       lambda run: log_count(run, PREVIEW_LINE), repeat=6.0),
    "close_preview": Do("点击大图旁边的暗处，关闭大图", click_beside_preview,
                        lambda run: log_count(run, PREVIEW_LEFT), repeat=3.0),
    "end_capture": Do("按 Esc 键退出截图（或点击「确定」把截图发到聊天）",
                      lambda run: run.screen.key("Escape") or True,
                      lambda run: run.client_log_text().count(CAPTURE_CLOSED), repeat=3.0),
    "draw_stroke": Do("在课件上按住鼠标画一笔", draw_stroke,
                      lambda run: len(board_commands(run, "!stroke")), shown=stroke_shown),
    "leave_by_cover": Do("点击结束页上的「退出课堂」",
                         lambda run: run.screen.click_red(leave_button),
                         lambda run: run.home_shows()),
    "leave_by_end_cover": Do("点击下课页上的「退出课堂」",
                             click_end_cover_leave,
                             lambda run: run.home_shows()),
    "leave": Do("点击标题栏左边的返回箭头", click_back, lambda run: run.home_shows()),
    "open_device_dialog": Do("点击标题栏右侧的设备检测按钮",
                             lambda run: click_logged(run, DEVICE_BUTTON_LINE),
                             lambda run: log_count(run, DEVICE_DIALOG_DONE)),
    "draw_on_tablet": Do("在「手写板设备」右边的白框里用手写板（或鼠标）画一笔", draw_on_tablet,
                         ink_on_tablet, repeat=3.0),
    "finish_device_dialog": Do("点击「完成检测」",
                               lambda run: click_logged(run, DEVICE_DIALOG_DONE),
                               lambda run: run.client_log_text().count(DEVICE_DIALOG_CLOSED)),
    "confirm": Do("点击提示框上的按钮", lambda run: run.screen.confirm_box(),
                  lambda run: run.home_shows()),
    "quit": Do("在首页点击「退出」并确认", click_quit_home,
               lambda run: 1 if run.client_gone() else 0, repeat=2.0),
    "compete": Do("准备抢答结束后点击「抢答」", lambda run: click_logged(run, COMPETE_BUTTON_LINE),
                  lambda run: run.classroom.count("packet", "in", "event",
                                                  "competitive_answer_try_compete")),
    "pull_handle": Do("点击随机选人右边的手柄", lambda run: click_logged(run, SELECTION_HANDLE_LINE),
                      lambda run: run.classroom.count("packet", "in", "event", "selector_student")),
    "choose_team": Do("点击另一个小组（第二组）的卡片", lambda run: click_logged(run, TEAM_CARD_2_LINE),
                      lambda run: run.classroom.count("packet", "in", "event", "choose_allocated_group")),
    "rank_continue": Do("在战绩板上点击「继续」", lambda run: click_logged(run, RANK_CONTINUE_LINE),
                        lambda run: log_count(run, RANK_CONTINUED), repeat=3.0),
    "close": Do("点击标题栏右边的关闭并确认", click_close,
                lambda run: 1 if run.client_gone() else 0, repeat=2.0),
    "open_rank": Do("点击右侧的「课堂排行」", lambda run: click_logged(run, RANK_TAB_LINE),
                    lambda run: run.classroom.count("packet", "in", "event", "rank_group_show")),
    "open_whole_rank": Do("在排行榜上方点击「全部排行」", click_whole_rank,
                          lambda run: run.classroom.count("packet", "in", "event", "rank_show")),
    "hide_goods": Do("点击课件区左边的商品按钮，收起商品橱窗", click_goods_button,
                     lambda run: 1 - goods_box_shown(run)),
    "show_goods": Do("再点击商品按钮，打开商品橱窗", click_goods_button, goods_box_shown,
                     shown=goods_box_painted),
    "open_shop_window": Do("在工具栏中点击「商品橱窗」", lambda run: click_logged(run, GOODS_TOOL_LINE),
                           lambda run: 1 if run.screen.window_of_size(*SHOP_WINDOW_SIZE) else 0),
    "recommend_goods": Do("在商品橱窗中选两件商品，点击「推荐给学生」",
                          lambda run: click_in_window(run, SHOP_WINDOW_SIZE, shop_choose(0),
                                                      shop_choose(1), SHOP_RECOMMEND),
                          lambda run: run.classroom.count("packet", "in", "event", "set_spu_list"),
                          repeat=6.0),
    "close_shop_window": Do("点击商品橱窗下方的「关闭」",
                            lambda run: click_in_window(run, SHOP_WINDOW_SIZE, SHOP_CLOSE),
                            lambda run: 0 if run.screen.window_of_size(*SHOP_WINDOW_SIZE) else 1),
    "open_about": Do("在首页的设置菜单中点击「关于我们」", lambda run: run.ask_home("about"),
                     lambda run: run.client_log_text().count(ABOUT_SHOWN), repeat=8.0),
    "close_about": Do("点击关于我们右上角的关闭按钮", lambda run: click_logged(run, ABOUT_CLOSE_LINE),
                      lambda run: 0 if run.screen.window_of_size(*ABOUT_SIZE) else 1),
    "guide_ok": Do("点击引导气泡中的「好的」", lambda run: click_logged(run, GUIDE_STEP_LINE[1]),
                   lambda run: log_count(run, GUIDE_STEP_LINE[2])),
    "guide_known": Do("点击引导气泡中的「我知道了」", lambda run: click_logged(run, GUIDE_STEP_LINE[2]),
                      lambda run: run.client_log_text().count(GUIDE_CLOSED)),
    "open_rotation": Do("点击学生列表下方的「自动」", lambda run: click_logged(run, ROTATION_BUTTON_LINE),
                        lambda run: log_count(run, ROTATION_SWITCH_LINE)),
    "start_rotation": Do("在弹出框中打开自动上台", lambda run: click_logged(run, ROTATION_SWITCH_LINE),
                         lambda run: run.client_log_text().count("student list: onSetAutoOnTableOpen 1")),
    # The recorded-lesson room opens no signalling: its mode dialog shows it entered.
    "enter_rec": Do("在首页点击「进入课堂」", lambda run: run.enter_from_home(),
                    lambda run: log_count(run, REC_START_LINE), repeat=30.0),
    "rec_pick_courseware": Do("在录制方案中点击「课件区域录制」",
                              lambda run: click_logged(run, REC_CARD_LINE),
                              lambda run: run.client_log_text().count(REC_CARD_CLICKED)),
    "rec_start": Do("点击「确认并开始录制」", lambda run: click_logged(run, REC_START_LINE),
                    lambda run: log_count(run, REC_BOX_LINE)),
    "rec_confirm": Do("在确认框中点击右边的按钮", lambda run: click_logged(run, REC_BOX_LINE),
                      lambda run: run.client_log_text().count(REC_RECORDING), repeat=15.0),
    "rec_key_point": Do("在工具栏中点击「标重点」", lambda run: click_logged(run, REC_KEY_POINT_LINE),
                        lambda run: run.client_log_text().count(REC_KEY_POINT)),
    "rec_pause": Do("点击右侧的暂停按钮", lambda run: click_logged(run, REC_PAUSE_LINE),
                    lambda run: run.client_log_text().count(REC_PAUSED), repeat=8.0),
    "rec_continue": Do("在暂停框中点击「继续录制」", lambda run: click_logged(run, REC_BOX_LINE),
                       lambda run: run.client_log_text().count(REC_RESUMED), repeat=8.0),
    "rec_stop": Do("点击右侧的结束按钮", lambda run: click_logged(run, REC_STOP_LINE),
                   lambda run: log_count(run, REC_BOX_LINE)),
    "rec_end": Do("在结束框中点击右边的按钮", lambda run: click_logged(run, REC_BOX_LINE),
                  lambda run: run.service.count(REC_STATUS_PATH), repeat=8.0),
    "open_resource_library": Do("点击课件区下方的「资源库」",
                                lambda run: click_logged(run, RESOURCE_BUTTON_LINE),
                                lambda run: log_count(run, COURSE_ROW_LINE[2])),
    "rec_open_document_1": Do("在资源库中点击第一个文档",
                              lambda run: click_logged(run, COURSE_ROW_LINE[1]),
                              lambda run: log_count(run, PALETTE_MESSAGE)),
    "rec_open_document_2": Do("在资源库中点击第二个文档",
                              lambda run: click_logged(run, COURSE_ROW_LINE[2]),
                              lambda run: log_count(run, REC_TAB_LINE[2])),
}


def _entered(run):
    """The last connection of the client got its init-connect answer."""
    entries = run.classroom.record()
    last = max((i for i, r in enumerate(entries) if r.get("ev") == "connect"), default=-1)
    return last >= 0 and any(r.get("ev") == "packet" and r.get("dir") == "out" and
                             r.get("name") == "init_connect" for r in entries[last:])


def _started(run):
    """The lesson has started and the client has asked for its state since."""
    entries = run.classroom.record()
    began = next((i for i, r in enumerate(entries)
                  if r.get("ev") in ("state", "action") and r.get("stage") == "started"), -1)
    return began >= 0 and any(
        r.get("ev") == "packet" and r.get("dir") == "out" and r.get("name") == "init_connect" and
        r["args"][0].get("data", {}).get("realmStage") == "LESSON_STARTED" for r in entries[began:])


# The own info panel logs the coins it shows; the demo's "update_coin"
# carries the own student's new total alone.
OWN_COINS_LINE = re.compile(r"own info panel shows (\d+) coins")


def own_coins_shown(run):
    """The own info panel shows the total of the room's last "update_coin"."""
    sent = [r for r in run.classroom.record() if r.get("ev") == "packet" and
            r.get("dir") == "out" and r.get("name") == "update_coin"]
    shown = run.last_log_match(OWN_COINS_LINE)
    if not sent or not shown:
        return False
    totals = [u.get("coinCount") for u in (sent[-1].get("args") or [[]])[0] if isinstance(u, dict)]
    return int(shown.group(1)) in totals


WAITS = {
    "drill_tip": lambda run: run.last_log_match(DRILL_TIP_LINE) is not None,
    "drill_creator": lambda run: run.last_log_match(DRILL_CREATOR_LINE) is not None,
    "drill_room": lambda run: "group room window shown at" in run.client_log_text(),
    # The student list counted four students online, of four.
    "students_4": lambda run: "student list: online (4/4)" in run.client_log_text(),
    # The hands-up list took 10003's raised hand from the server's answer.
    "hands_up_row": lambda run: "hands-up list: row 10003" in run.client_log_text(),
    # The student list logged where 小明's head stands.
    "head_10003": lambda run: run.last_log_match(HEAD_10003_LINE) is not None,
    # The teacher's live push: the loopback receiver has a second or so of it,
    # and later it ended (the client stops the push as it leaves).
    "pushing": lambda run: bool(run.push_receiver) and "==push success" in run.client_log_text()
    and run.push_receiver.received() > 128 * 1024,
    "push_ended": lambda run: bool(run.push_receiver) and run.push_receiver.ended(),
    "home": lambda run: run.home_shows() > run.shows_at_enter,
    "entered": _entered,
    "started": _started,
    # The holder's client asked for the voice users' microphones.
    "voice_mics": lambda run: run.classroom.seen("packet", "in", "event", "on_user_mic"),
    "completed": lambda run: run.classroom.seen("packet", "out", "event", "lesson_completed"),
    "covered": lambda run: run.screen.covered(),
    "uncovered": lambda run: not run.screen.covered(),
    "stage_bar": lambda run: run.last_log_match(STAGE_BAR_LINE) is not None,
    "refused": lambda run: run.screen.message_box() is not None and any(
        r.get("ev") == "packet" and r.get("dir") == "out" and r.get("name") == "init_connect" and
        r["args"][0].get("data", {}).get("progress") == "CLOSE_LESSON"
        for r in run.classroom.record()),
    "red_packet": lambda run: run.classroom.seen("packet", "out", "event", "give_red_packet"),
    "own_coins": own_coins_shown,
    # The confirmed screenshot shows in the chat.
    "chat_picture": chat_picture_shown,
    # The picture viewer shows the chat's picture.
    "preview": preview_shown,
    "answer_panel": lambda run: run.last_log_match(ANSWER_PANEL_LINE) is not None,
    "judged": lambda run: any(r.get("ev") == "packet" and r.get("dir") == "out" and
                              r.get("kind") == "ack" and r.get("name") == "submit_question"
                              for r in run.classroom.record()),
    "published": lambda run: "toast shown: 老师已公布答案" in run.client_log_text(),
    "help_center": lambda run: run.last_log_match(HELP_PAGE_SHOWN) is not None,
    "help_checked": lambda run: "FormDeviceInfo: all checks in, passed:" in run.client_log_text(),
    "work_chat_shown": lambda run: WORK_CHAT_LINE.search(run.client_log_text()) is not None,
    # The chat's end asked the service for the unconfirmed tickets.
    "ticket_asked": lambda run: run.service.count("/vo-api/vo-device/workOrder/getUnconfirmTicket") > 0,
    # The confirmation's answer showed its toast.
    "ticket_confirmed": lambda run: TICKET_CONFIRMED in run.client_log_text(),
    # The after-lesson feedback is on show with its parts placed.
    "feedback": lambda run: run.last_log_match(FEEDBACK_SEND_LINE) is not None,
    # The tip logs its button before it is painted: the wait holds until its
    # veil shows, so that the click finds it.
    "help_answered": lambda run: (SUBMIT_TIP_LINE.search(run.client_log_text()) is not None
                                  and run.screen.covered()),
    "device_check": lambda run: DEVICE_CHECK_OPEN in run.client_log_text(),
    "mic_check": lambda run: run.last_log_match(re.compile(r"device check 1 answers at ")) is not None,
    "device_summary": lambda run: "CDeviceDetectWidget: summary, all well:" in run.client_log_text(),
    "device_dialog": lambda run: run.last_log_match(DEVICE_DIALOG_BOARD) is not None,
    # The lesson's document is on the board at its first page.
    "slides_loaded": lambda run: board_commands(run, "!switch-slide").count([0]) > 0 and
    run.last_log_match(PEN_BUTTON_LINE) is not None,
    # The dialog has its state and subjects, and a packet's receivers came.
    "red_packets_ready": lambda run: run.classroom.seen(
        "packet", "out", "ack", "whole_interact_subject_target_user") and run.classroom.seen(
        "packet", "out", "ack", "red_packet_state"),
    "tile_red_packet_sent": lambda run: run.classroom.seen("packet", "out", "ack",
                                                           "award_specific_red_packet"),
    "red_packet_sent": lambda run: run.classroom.seen("packet", "out", "ack", "award_red_packet#1.9.0"),
    "red_packet_receivers": lambda run: run.classroom.seen("packet", "out", "ack",
                                                           "red_packet_result_page"),
    # The teacher's automatic screenshot is stored and the report service has it.
    "moment_stored": lambda run: len(run.storage.stored()) > 0 and run.service.count(
        "/vo-api/vo-bc/courseReport/newReport/saveReportScreenShot") > 0,
    "study_started": lambda run: run.classroom.seen("packet", "out", "ack", "studyroom_start"),
    "exam_records": lambda run: run.classroom.seen("packet", "out", "ack", "doorexam_record"),
    "exam_issued": lambda run: run.classroom.seen("packet", "out", "ack", "doorexam_ready") and
    not run.screen.window_of_size(*EXAM_SIZE),
    "correcting": lambda run: run.classroom.seen(
        "packet", "out", "ack", "orx_fbquestion_answer_detail") and
    run.screen.window_of_size(*CORRECTING_SIZE) is not None,
    "correcting_answers": lambda run: run.classroom.seen("packet", "out", "ack",
                                                         "orx_fbquestion_user_answer"),
    "answer_result": lambda run: run.last_log_match(ANSWER_RESULT_LINE) is not None,
    # The statistics the window asked for when it showed have come.
    "answer_statistics": lambda run: run.classroom.seen("packet", "out", "ack", "question_stat"),
    "question_ended": lambda run: run.classroom.seen("packet", "out", "ack", "end_question"),
    # The ended question's picture of the screen is stored and its address sent.
    "question_shot_sent": lambda run: run.classroom.seen("packet", "out", "ack",
                                                         "interact_scene_screenshot"),
    "answer_detail": lambda run: run.classroom.seen("packet", "out", "ack", "question_result_page"),
    "pk_stage": lambda run: PK_STAGE in run.client_log_text(),
    "pk_users_answered": lambda run: run.classroom.seen("packet", "out", "ack", "pk_users_info"),
    "pk_running": lambda run: PK_RUNNING in run.client_log_text(),
    "pk_result": lambda run: PK_RESULT in run.client_log_text(),
    "pk_closed": lambda run: PK_CLOSED in run.client_log_text(),
    "compete_button": lambda run: run.last_log_match(COMPETE_BUTTON_LINE) is not None,
    "competed": lambda run: run.classroom.seen("packet", "out", "ack",
                                               "competitive_answer_try_compete"),
    "chat_page": lambda run: "CChatWidget::onLoadEnd- true" in run.client_log_text(),
    # Entering again: the lecturer tile shows the teacher's video, the chat
    # the messages of before (the room answered the page's history request)
    # and the board the class's page with the stroke drawn on it.
    "lecturer_video": lecturer_video,
    "chat_restored": lambda run: run.classroom.count("packet", "out", "ack", "chat_history") >= 2
    and chat_messages_shown(run) >= 2,
    "stroke_restored": lambda run: run.classroom.count("packet", "out", "ack",
                                                       "whiteboard_history") >= 2 and stroke_shown(run),
    "courseware_page": lambda run: "CCoursewareWidget::onLoadEnd- true" in run.client_log_text(),
    "timer_restored": lambda run: "timer restored: on," in run.client_log_text(),
    "selection_restored": lambda run: selection_shown(run, "0"),
    "selection_begun": lambda run: selection_shown(run, "1"),
    "selection_picked": lambda run: selection_shown(run, "2"),
    "selection_done": lambda run: "random selector stopped on " in run.client_log_text(),
    "upload_running": lambda run: "== startUpload" in run.client_log_text(),
    "upload_done": lambda run: "== onLessonUploadFinished true" in run.client_log_text(),
    "upload_reported": lambda run: run.service.count(
        "/vo-api/vo-lec/selfStudyRoom/update/recordUploadStatus") > 0,
    "rank_list": lambda run: run.classroom.seen("packet", "out", "ack", "rank_show"),
    "round_rank": lambda run: run.last_log_match(ROUND_RANK_LINE) is not None,
    "goods_button": lambda run: run.screen.window_of_size(*GOODS_BUTTON_SIZE) is not None,
    "goods_page": lambda run: GOODS_BOX_LOADED in run.client_log_text(),
    "shop_page": lambda run: SHOP_PAGE_LOADED in run.client_log_text(),
    "goods_listed": lambda run: GOODS_LISTED.search(run.client_log_text()) is not None and
    goods_box_shown(run) == 1,
    "team_choice": lambda run: "team choice shown with " in run.client_log_text(),
    "team_chosen": lambda run: run.classroom.seen("packet", "out", "ack", "choose_allocated_group"),
    "team_rank": lambda run: "team rank board PKGroup shown, " in run.client_log_text(),
    "member_board": lambda run: "team rank board userGroup shown, " in run.client_log_text(),
    "boards_done": lambda run: log_count(run, RANK_CONTINUED) >= 2,
    # The little blackboard is shown and its page asked which board it is;
    # later closed.
    "blackboard_ready": lambda run: "blackboard page at " in run.client_log_text() and
    "=======page" in run.client_log_text(),
    "blackboard_closed": lambda run: "==closeBlackBoard :" in run.client_log_text(),
    "about": lambda run: run.last_log_match(ABOUT_CLOSE_LINE) is not None,
    "guide": lambda run: run.last_log_match(GUIDE_STEP_LINE[1]) is not None,
    "guide_step2": lambda run: run.last_log_match(GUIDE_STEP_LINE[2]) is not None,
    # The rotation's first whole-group step-up reached the server.
    "rotating": lambda run: run.classroom.count("packet", "in", "event", "on_table") > 0,
    # The recorded-lesson room: its mode dialog shows; the service heard the
    # start and the end of the lesson.
    "rec_room": lambda run: run.last_log_match(REC_START_LINE) is not None,
    "rec_ended": lambda run: run.service.count(REC_STATUS_PATH) >= 2,
    # Two documents open: the room placed a tab for each.
    "rec_tabs": lambda run: all(run.last_log_match(REC_TAB_LINE[n]) for n in (1, 2)),
}


# Whether a state action's count shows its state.
STATE_DOES = {"open_head_tool", "open_hover_tool", "open_gift_menu", "open_tile_red_packet",
              "choose_b", "close_hands_up_list", "open_red_packets", "open_exam",
              "choose_exam_paper", "mark_b", "end_answer", "close_answer_result",
              "pick_micro_lectures", "rate_ticket", "rate_lesson", "draw_on_tablet", "quit",
              "close", "hide_goods", "show_goods", "open_shop_window", "close_shop_window",
              "close_about"}

# What a person is told the tour waits for, when a wait takes long.
WAIT_SAYS = {
    "home": "the home page", "entered": "the classroom to connect",
    "started": "the lesson to start", "covered": "a cover over the classroom",
    "uncovered": "the cover to go", "courseware_page": "the courseware page to load",
    "chat_page": "the chat page to load", "device_check": "the device check",
    "mic_check": "the device check's first page", "device_summary": "the device check's end",
    "completed": "the lesson's end", "refused": "the message that the lesson has ended",
    "answer_panel": "the quiz's answer panel", "stage_bar": "the stage bar",
}


def baseline(run, step):
    """What a do step's count was when the scene's last action was done."""
    return DOES[step["do"]].count(run)


def next_do(steps, after):
    return next((s for s in steps[after + 1:] if "do" in s), None)


def play(run, scene, log, auto, timeout, note=None):
    """Plays the scene's steps in order; the labels of the steps reached go
    to run.reached and to note() (log() when None). Returns True when every
    step was reached. Each action's count is read when the action before it
    was done, so that one taken early, during a pause or a wait, counts."""
    note = note or log
    steps = scene["steps"]
    first = next_do(steps, -1)
    marks = {id(first): baseline(run, first)} if first else {}
    for i, step in enumerate(steps):
        label = step_label(step)
        if run.client_gone() and step.get("do") not in ("quit", "close"):
            log("not reached: %s (the client ended)" % label)
            return False
        if not play_step(run, step, log, auto, timeout, marks.get(id(step))):
            log("not reached: %s (the last step reached: %s)" %
                (label, run.reached[-1] if run.reached else "none"))
            return False
        run.reached.append(label)
        if "do" in step:
            following = next_do(steps, i)
            if following is not None:
                marks[id(following)] = baseline(run, following)
        if "shot" not in step and "pause" not in step and "say" not in step:
            note("reached: " + label)
    return True


def wait_with_person(run, done, log, timeout, what):
    """Waits for done() with no end, telling the person now and then what
    the tour waits for."""
    while not run.wait_until(lambda: done() or run.client_gone(), timeout):
        log("still waiting for " + what)
    return done()


def play_step(run, step, log, auto, timeout, before=None):
    if "say" in step:
        if not auto:
            log(step["say"])
        return True
    if "pause" in step:
        seconds = step.get("auto", 0.5) if auto else step["pause"]
        run.wait_until(run.client_gone, seconds)
        return True
    if "shot" in step:
        return run.shoot(step["shot"])
    if "server" in step:
        params = {k: v for k, v in step.items() if k != "server"}
        error = run.server_action(step["server"], params)
        if error:
            log("the server's %s failed: %s" % (step["server"], error))
        return not error
    if "explore" in step:
        return play_explore(run, step["explore"], log, auto, timeout)
    if "wait" in step:
        check = WAITS[step["wait"]]
        if auto:
            return run.wait_until(lambda: check(run), timeout)
        return wait_with_person(run, lambda: check(run), log, timeout,
                                WAIT_SAYS.get(step["wait"], step["wait"]) +
                                (" (after: %s)" % run.last_hint if run.last_hint else ""))
    do = DOES[step["do"]]
    if step["do"] in ("enter", "enter_to_check", "enter_rec"):
        run.shows_at_enter = run.home_shows()
    run.last_hint = do.hint
    if not play_do(run, do, log, auto, timeout, before, step["do"] in STATE_DOES):
        return False
    # What was done is known before the client has painted it.
    return do.shown is None or (
        run.wait_until(lambda: do.shown(run) or run.client_gone(), timeout) and bool(do.shown(run)))


def play_do(run, do, log, auto, timeout, before=None, state=False):
    if state or do.state:
        done = lambda: do.count(run) > 0
    else:
        if before is None:
            before = do.count(run)
        done = lambda: do.count(run) > before
    if not auto:
        log("now: " + do.hint)
        return wait_with_person(run, done, log, timeout, "you to " + do.hint)
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if do.act(run) and run.wait_until(lambda: done() or run.client_gone(), do.repeat):
            return done()
        if done():
            return True
        if run.client_gone():
            return done()
        time.sleep(0.3)
    return done()


# ---- Explore: every entry a person can open -------------------------------
#
# An explore step ({"explore": NAME}) opens one entry of the classroom's
# tools (the teacher's 工具栏 popup, the board tool bar, the student tool
# bar, the side panel's tabs), does its first action and closes it; it
# fails when the entry does not open, act or close, when the client asked
# the server for anything it has no answer for meanwhile, when a toast of
# the failure or warning kind showed, or when a window is left open.

TOAST_KIND_LINE = re.compile(r"toast kind (\d+): (.*)")
TOAST_FAILURE, TOAST_WARNING = 0, 3


class Explore:
    """One entry: `open(run)` clicks what opens it (True once it could),
    `opened(run)` holds once it shows; `act` and `acted` its first action;
    `close` and `closed` its closing. Places come from what the client logs
    and from the windows that show."""

    def __init__(self, hint, open, opened, act, acted, close, closed):
        self.hint = hint
        self.open = open
        self.opened = opened
        self.act = act
        self.acted = acted
        self.close = close
        self.closed = closed


def _packets_since(run, mark, direction, kind, name):
    return sum(1 for r in run.classroom.record()[mark:]
               if r.get("ev") == "packet" and r.get("dir") == direction and
               r.get("kind") == kind and r.get("name") == name)


def answered_since(name):
    """Holds once the server answered that request after the step's start."""
    return lambda run: _packets_since(run, run.explore_mark, "out", "ack", name) > 0


def asked_since(name):
    return lambda run: _packets_since(run, run.explore_mark, "in", "event", name) > 0


def new_window(run):
    """A client window that was not there when the step began, or None."""
    for w in run.screen.windows():
        if w[1:] not in run.explore_windows:
            return w
    return None


def window_gone(size):
    return lambda run: run.screen.window_of_size(*size) is None


def in_new_window(offset):
    """Clicks a point of the window the entry opened (an offset from its top
    left, negative from its right)."""
    def click(run):
        w = new_window(run)
        return bool(w) and click_offset(run, w[1:], offset)
    return click


def click_offset(run, place, offset):
    """Clicks a point of a place (x, y, w, h): an offset from its top left,
    a negative across from its right."""
    x, y, width, _ = place
    run.screen.click(x + (offset[0] if offset[0] >= 0 else width + offset[0]), y + offset[1])
    return True


def in_window_of_size(size, offset):
    def click(run):
        return click_in_window(run, size, offset)
    return click


def in_page(pattern, offset):
    """Clicks a point of a classroom page (an offset from its top left)."""
    def click(run):
        page = page_place(run, pattern)
        if not page:
            return False
        run.screen.click(page[0] + offset[0], page[1] + offset[1])
        return True
    return click


def page_colour(pattern, offset, test):
    def holds(run):
        page = page_place(run, pattern)
        return bool(page) and test(run.screen.pixel(page[0] + offset[0], page[1] + offset[1]))
    return holds


def red(colour):
    return bool(colour) and colour[0] > 200 and colour[1] < 120 and colour[2] < 120


def green(colour):
    return bool(colour) and colour[1] > 170 and colour[0] < 120 and colour[2] < 140


def open_tool(kind):
    """The 工具栏 popup's entry of that type: the popup is opened first, and
    closed once the entry's own window shows (it stays over the board)."""
    line = re.compile(r"tool panel button %d at (-?\d+),(-?\d+) (\d+)x(\d+)" % kind)

    def open(run):
        panel = run.last_log_match(TOOL_PANEL_PLACE)
        shown = panel and any(w[1:] == tuple(int(v) for v in panel.groups())
                              for w in run.screen.windows())
        if not shown:
            click_logged(run, TOOL_BAR_LINE)
            time.sleep(1.0)
        if not click_logged(run, line):
            return False
        time.sleep(1.0)
        run.screen.key("Escape")  # the popup goes; a window it opened stays
        return True
    return open


def logged_since(pattern):
    """Holds once the client logged the pattern after the step's start."""
    def holds(run):
        text = run.client_log_text()[run.explore_log:]
        return (pattern in text) if isinstance(pattern, str) else pattern.search(text) is not None
    return holds


def click_tool(kind):
    line = re.compile(r"palette tool %d at (-?\d+),(-?\d+) (\d+)x(\d+)" % kind)
    return lambda run: click_logged(run, line)


def board_drag(run):
    """A short stroke over the blank middle of the courseware board."""
    board = board_place(run)
    if not board:
        return False
    x, y, w, h = board
    run.screen.drag([(x + w * (45 + 2 * i) // 100, y + h * (55 - (i % 3) * 3) // 100)
                     for i in range(12)])
    return True


def no_new_window(run):
    return new_window(run) is None


def both(*checks):
    return lambda run: all(check(run) for check in checks)


def palette_entry(kind, hint, acted=None):
    """A board tool: chosen (its option panel opens above it, but for the
    two selection tools), a stroke over the board (which closes the panel)."""
    return Explore(hint, click_tool(kind),
                   new_window if kind >= 3 else (lambda run: True),
                   board_drag, acted or (lambda run: True),
                   lambda run: True, no_new_window)


def tab_entry(pattern, chosen, hint, act, acted):
    """A side panel tab: chosen, its first action, then back to the chat."""
    return Explore(hint, lambda run: click_logged(run, pattern), logged_since(chosen),
                   act, acted, lambda run: click_logged(run, CHAT_TAB_LINE),
                   logged_since("side tab: the chat"))


# The teacher's windows' close buttons (from their top right) and first
# actions, at the places the client draws them.
CLOSE_AT = (-40, 30)
ROSTER_CLEAR_SORT = (608, 72)
PK_TWO = (250, 133)
TIMER_START = (150, 259)
TIMER_CLOSE = (245, 50)
COMPETE_START = (444, 254)
COMPETE_CLOSE = (516, 198)
BLACKBOARD_NEXT = (389, -27)
BLACKBOARD_CLOSE = (-30, -26)
BLACKBOARD_LINE = re.compile(r"blackboard page at (-?\d+),(-?\d+) (\d+)x(\d+) in the window")
CLEAR_PAGE = (80, 133)


def in_blackboard(offset):
    def click(run):
        page = page_place(run, BLACKBOARD_LINE)
        return bool(page) and click_offset(run, page, offset)
    return click


# The course type buttons, from the courseware page's right edge, 26 px
# below its bottom: ORX, PPT, 黑板.
ORX_BUTTON, DRAFT_BUTTON = 90, 20


def course_button(from_right):
    def click(run):
        page = page_place(run, COURSEWARE_PAGE_LINE)
        if not page:
            return False
        run.screen.click(page[0] + page[2] - from_right, page[1] + page[3] + 26)
        return True
    return click


def white(colour):
    return bool(colour) and min(colour) > 235


def orange_band(colour):
    return bool(colour) and colour[0] > 200 and 130 < colour[1] < 190 and colour[2] < 100


def board_band(run, test):
    """Whether the board's slide title band (or the blank board there) shows."""
    board = board_place(run)
    return bool(board) and test(run.screen.pixel(*board_point(board, 50, 7)))


def selection_close(run):
    handle = run.last_log_match(SELECTION_HANDLE_LINE)
    if not handle:
        return False
    x, y = int(handle.group(1)), int(handle.group(2))
    run.screen.click(x + 8, y - 67)
    return True


EXPLORES = {
    # The 工具栏 popup.
    "roster": Explore("在工具栏中点击「花名册」，点「清除排序方式」，再关闭", open_tool(0),
                      lambda run: new_window(run) is not None,
                      in_new_window(ROSTER_CLEAR_SORT),
                      lambda run: _packets_since(run, run.explore_mark, "out", "ack",
                                                 "muster_roster_list") >= 2,
                      in_new_window(CLOSE_AT), no_new_window),
    "timer": Explore("在工具栏中点击「计时器」，点「开始计时」，再关闭", open_tool(2),
                     page_colour(COURSEWARE_PAGE_LINE, TIMER_START, red),
                     in_page(COURSEWARE_PAGE_LINE, TIMER_START), answered_since("timer_begin"),
                     in_page(COURSEWARE_PAGE_LINE, TIMER_CLOSE), answered_since("timer_close")),
    "random_selection": Explore("在工具栏中点击「随机选人」，拉一下手柄，再关闭", open_tool(3),
                                logged_since("random selection shown in state 1"),
                                lambda run: click_logged(run, SELECTION_HANDLE_LINE),
                                answered_since("selector_student"),
                                selection_close, answered_since("selector_close")),
    "competitive_answer": Explore("在工具栏中点击「抢答器」，点「开始抢答」，再关闭", open_tool(4),
                                  page_colour(COURSEWARE_PAGE_LINE, COMPETE_START, green),
                                  in_page(COURSEWARE_PAGE_LINE, COMPETE_START),
                                  answered_since("competitive_answer_begin"),
                                  in_page(COURSEWARE_PAGE_LINE, COMPETE_CLOSE),
                                  answered_since("competitive_answer_closed")),
    "red_packets": Explore("在工具栏中点击「发红包」，看「红包记录」，再关闭", open_tool(5),
                           lambda run: run.screen.window_of_size(*RED_PACKETS_SIZE) is not None,
                           lambda run: click_in_red_packets(run, RED_PACKETS_HISTORY_TAB),
                           answered_since("red_packet_list"),
                           in_window_of_size(RED_PACKETS_SIZE, (440, 35)),
                           window_gone(RED_PACKETS_SIZE)),
    "answer_tool": Explore("在工具栏中点击「答题器」，把「B」设为正确答案，再关闭", open_tool(6),
                           lambda run: point_in(run, QUESTION_SETTING_LINE, SETTING_OPTION_B) is not None,
                           lambda run: click_in(run, QUESTION_SETTING_LINE, SETTING_OPTION_B),
                           lambda run: option_b_marked(run) == 1,
                           in_new_window(CLOSE_AT), no_new_window),
    "exam": Explore("在工具栏中点击「课堂考试」，看「考试记录」，再关闭", open_tool(7),
                    lambda run: run.screen.window_of_size(*EXAM_SIZE) is not None,
                    lambda run: click_in_window(run, EXAM_SIZE, EXAM_RECORD_TAB),
                    answered_since("doorexam_record"),
                    in_window_of_size(EXAM_SIZE, (EXAM_SIZE[0] - 40, 30)), window_gone(EXAM_SIZE)),
    "blackboard": Explore("在工具栏中点击「小黑板」，翻到下一页，再关闭", open_tool(8),
                          logged_since(BLACKBOARD_LINE),
                          in_blackboard(BLACKBOARD_NEXT),
                          lambda run: answered_since("switch_flexible_blackboard_page")(run) or
                          answered_since("flexible_blackboard_page")(run),
                          in_blackboard(BLACKBOARD_CLOSE), answered_since("close_flexible_blackboard")),
    "group_room": Explore("在工具栏中点击「小组教室」，勾选第一位学生，再关闭", open_tool(9),
                          lambda run: run.last_log_match(DRILL_CREATOR_LINE) is not None and
                          new_window(run) is not None,
                          lambda run: click_in(run, DRILL_CREATOR_LINE, CREATOR_BOXES[0]),
                          logged_since("group room creator: 1 chosen"),
                          in_new_window(CLOSE_AT), no_new_window),
    "video_pk": Explore("在工具栏中点击「视频PK」，选「2 V 2」，再关闭", open_tool(12),
                        logged_since("PK selection shown at "),
                        in_new_window(PK_TWO), lambda run: True,
                        in_new_window(CLOSE_AT), no_new_window),
    # The board tool bar, left to right.
    "select_tool": palette_entry(1, "点击工具条上的选择，在课件上拖一下"),
    "region_tool": palette_entry(2, "点击工具条上的框选，在课件上拖一下"),
    "pen_tool": palette_entry(3, "点击工具条上的画笔，在课件上画一笔", logged_since(PEN_CHOSEN)),
    "eraser_tool": palette_entry(4, "点击工具条上的橡皮，在课件上擦一下"),
    "polygon_tool": palette_entry(5, "点击工具条上的多边形，在课件上拖一下"),
    "circle_tool": palette_entry(6, "点击工具条上的圆，在课件上拖一下"),
    "line_tool": palette_entry(7, "点击工具条上的直线，在课件上拖一下"),
    "axis_tool": palette_entry(8, "点击工具条上的坐标，在课件上拖一下"),
    "text_tool": palette_entry(9, "点击工具条上的文字，在课件上拖一下"),
    "clear_tool": Explore("点击工具条上的清除，选「清除本页」", click_tool(10), new_window,
                          in_new_window(CLEAR_PAGE), lambda run: True,
                          lambda run: no_new_window(run) or board_drag(run), no_new_window),
    # The course type buttons at the bar's right: 黑板 shows a blank board,
    # ORX the courseware again.
    "draft_board": Explore("点击工具条右侧的「黑板」，再点「ORX」回到课件",
                           course_button(DRAFT_BUTTON), lambda run: True,
                           lambda run: True, lambda run: board_band(run, white),
                           course_button(ORX_BUTTON), lambda run: board_band(run, orange_band)),
    # The side panel's tabs, then back to the chat.
    "student_tab": tab_entry(STUDENT_TAB_LINE, "side tab: the student list",
                             "点击右侧的「班级信息」，搜索「小」，再回到「聊天」",
                             lambda run: search_students(run, "小"),
                             lambda run: searches_for(run, "小") > run.explore_searches),
    "class_tab": tab_entry(STUDENT_TAB_LINE, "side tab: the student list",
                           "点击右侧的「班级信息」，再回到「聊天」", lambda run: True, lambda run: True),
    "rank_tab": Explore("点击右侧的「课堂排行」，再回到「聊天」", lambda run: click_logged(run, RANK_TAB_LINE),
                        lambda run: asked_since("rank_group_show")(run) or asked_since("rank_show")(run),
                        lambda run: True, lambda run: True,
                        lambda run: click_logged(run, CHAT_TAB_LINE), logged_since("side tab: the chat")),
    "chat_tab": Explore("在右侧聊天框输入一句话并按回车", lambda run: click_logged(run, CHAT_TAB_LINE),
                        lambda run: True, send_chat, asked_since("chat_message"),
                        lambda run: True, lambda run: True),
}


def student_bar_button(name, dx):
    """A student bar button logged by name, or its neighbour dx px along."""
    line = re.compile(r"student bar button %s at (-?\d+),(-?\d+) (\d+)x(\d+)" % name)

    def click(run):
        place = logged_place(run, line)
        if not place:
            return False
        run.screen.click(place[0] + dx + place[2] // 2, place[1] + place[3] // 2)
        return True
    return click


BAR_STEP = 42  # the student bar's buttons, centre to centre

EXPLORES.update({
    "eye_care": Explore("点击下方工具条左侧的「护眼」，再点一次关掉", student_bar_button("skin", -BAR_STEP),
                        lambda run: True, lambda run: True, lambda run: True,
                        student_bar_button("skin", -BAR_STEP), lambda run: True),
    "skin": Explore("点击下方工具条左侧的「换肤」，再点一次收起", student_bar_button("skin", 0),
                    lambda run: log_count(run, "skin chooser swatch 9001 at") > 0 and
                    new_window(run) is not None,
                    lambda run: True, lambda run: True,
                    student_bar_button("skin", 0), no_new_window),
    "hand": Explore("点击下方工具条右侧的「举手」，再点一次放下", student_bar_button("hands up", 0),
                    asked_since("hands_up"), lambda run: True, lambda run: True,
                    student_bar_button("hands up", 0), asked_since("hands_down")),
    "mark": Explore("点击下方工具条右侧的「标记」", student_bar_button("hands up", BAR_STEP),
                    logged_since("toast kind 2: 标记成功"), lambda run: True, lambda run: True,
                    lambda run: True, lambda run: True),
    "snapshot": Explore("点击下方工具条右侧的「截图」", student_bar_button("hands up", 2 * BAR_STEP),
                        logged_since("toast kind 2: 截图成功"), lambda run: True, lambda run: True,
                        lambda run: True, lambda run: True),
})


def explore_faults(run):
    """What went wrong since the explore step began: requests the server has
    no answer for, toasts of the failure or warning kind."""
    faults = ["no answer for " + r.get("name", "?") for r in run.classroom.record()[run.explore_mark:]
              if r.get("ev") in ("unknown", "error")]
    for m in TOAST_KIND_LINE.finditer(run.client_log_text()[run.explore_log:]):
        if int(m.group(1)) in (TOAST_FAILURE, TOAST_WARNING):
            faults.append("a %s toast: %s" % ("failure" if int(m.group(1)) == TOAST_FAILURE
                                               else "warning", m.group(2)))
    return faults


def hover_away(run):
    """The pointer off every button (a hovered one shows its tip window):
    over the middle of the title bar."""
    window = run.screen.main_window()
    if window:
        run.screen.hover(window[1] + window[3] // 2, window[2] + 8)


def play_explore(run, name, log, auto, timeout):
    entry = EXPLORES[name]
    hover_away(run)
    time.sleep(0.3)
    run.explore_mark = len(run.classroom.record())
    run.explore_log = len(run.client_log_text())
    run.explore_windows = {w[1:] for w in run.screen.windows()}
    run.explore_searches = searches_for(run, "小")
    run.last_hint = entry.hint
    if not auto:
        log("now: " + entry.hint)
    for what, act, check in (("open", entry.open, entry.opened), ("act", entry.act, entry.acted),
                             ("close", entry.close, entry.closed)):
        if not auto:
            if not wait_with_person(run, lambda: check(run), log, timeout, "you to " + entry.hint):
                log("%s: not %s" % (name, {"open": "opened", "act": "done", "close": "closed"}[what]))
                return False
            continue
        end = time.monotonic() + timeout
        done = False
        while not done and time.monotonic() < end and not run.client_gone():
            act(run)
            hover_away(run)
            done = run.wait_until(lambda: check(run) or run.client_gone(), 8.0) and check(run)
        if not done:
            log("%s: its %s step did not show" % (name, what))
            return False
    # Tips and toasts go by themselves; what stays is left open.
    hover_away(run)
    run.wait_until(lambda: no_new_window(run) or run.client_gone(), 8.0)
    faults = explore_faults(run)
    left = new_window(run)
    if left:
        faults.append("a window left open at %d,%d %dx%d" % left[1:])
    for fault in faults:
        log("%s: %s" % (name, fault))
    return not faults
