"""A recorded lesson left on disk for the upload scene: the record folder the
client reads (its "config/record_dir" in the user's file), one lesson folder
of the scene's kind with a short ffmpeg-made .mp4 and its "dotinfo.json",
and the service's answers of the real shape for the lesson upload: the
video's storage credentials, the dot information and the study room's
upload status. A scene names it with

    "recorded_lesson": {"id": "880011", "name": "...", "type": "studyRoom",
                        "seconds": 6, "upload_delay_ms": 3000}

upload_delay_ms holds the storage server's first answer back, so the row
is seen running.
"""

import json
import os
import shutil
import subprocess
import time

FFMPEG = "/usr/bin/ffmpeg"
KIND_FOLDERS = {"replay": "window_record", "ai": "ai_record", "studyRoom": "studyroom_record"}
VOD_PREFIX = "/vo-api/big-live/aliyun/vod/"
DOT_PATH = "/vo-api/vo-lec/kelmar-client-tr/api/aiVideo/uploadAiVideo"
STATUS_PATH = "/vo-api/vo-lec/selfStudyRoom/update/recordUploadStatus"


def make_recorded_lesson(demo_dir, user_dir, spec, teacher):
    """The lesson folder under the demo's own record folder; its video's path."""
    record_dir = os.path.join(demo_dir, "records")
    shutil.rmtree(record_dir, ignore_errors=True)
    day = time.strftime("%Y-%m-%d")
    folder = os.path.join(record_dir, day, KIND_FOLDERS[spec.get("type", "studyRoom")], spec["id"])
    os.makedirs(folder, exist_ok=True)
    video = os.path.join(folder, time.strftime("%Y-%m-%d_%H-%M-%S") + ".mp4")
    # Key frames at 0, 2 and 4 s: the thumbnail is the first one from 3 s on.
    subprocess.run([FFMPEG, "-nostdin", "-v", "error", "-f", "lavfi", "-i",
                    "testsrc=size=320x180:rate=15:duration=%d" % spec.get("seconds", 6),
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", "-g", "30", "-keyint_min", "30",
                    "-sc_threshold", "0", "-movflags", "+faststart", "-y", video],
                   check=True, stdin=subprocess.DEVNULL, timeout=60)
    dots = {"videoName": spec.get("name", ""), "videoPath": "",
            "teacherUserId": int(teacher["userId"]), "lessonId": spec["id"],
            "teacherName": teacher["name"],
            "dotList": [{"dotTime": 2, "dotType": "keyPoint"},
                        {"dotTime": 4, "dotType": "answer", "dotMsg": "singleChoice",
                         "option": ["A", "B"], "answer": ["B"], "answerTime": 1}]}
    with open(os.path.join(folder, "dotinfo.json"), "w", encoding="utf-8") as f:
        json.dump(dots, f, ensure_ascii=False, separators=(",", ":"))
    # The client's record folder is a user setting.
    config = os.path.join(user_dir, "data", "KtVoClient", "config")
    os.makedirs(config, exist_ok=True)
    set_ini_value(os.path.join(config, "userinfo.ini"), "config", "record_dir", record_dir)
    return video


def set_ini_value(path, section, key, value):
    """Sets one key of a settings file the client also writes, keeping the rest."""
    try:
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
    except OSError:
        lines = []
    out, current, done = [], None, False
    for line in lines:
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            if current == section and not done:
                out.append("%s=%s" % (key, value))
                done = True
            current = stripped[1:-1]
        elif current == section and stripped.split("=", 1)[0].strip() == key:
            continue
        out.append(line)
    if not done:
        if current != section:
            out.append("[%s]" % section)
        out.append("%s=%s" % (key, value))
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def upload_rules(spec, storage, bucket, region):
    """The home page's lessons to ask about and the upload's service answers
    (without a recorded lesson: none to ask about)."""
    if not spec:
        return [{"match": {"method": "GET", "path": "/demo/uploads"},
                 "reply": {"status": 200, "body_json": {"lessons": []}}}]
    credential = storage.credential
    video_key = "demo/%s/%s" % (spec.get("type", "studyRoom"), spec["id"])
    vod = {"accessKeyId": credential["id"], "accessKeySecret": credential["secret"],
           "securityToken": credential["token"], "bucket": bucket,
           "videoId": "demo-video-" + spec["id"],
           "endpoint": "https://%s.localhost:%d" % (region, storage.port),
           "fileName": video_key + ".mp4"}
    return [
        {"match": {"method": "GET", "path": "/demo/uploads"},
         "reply": {"status": 200, "body_json": {"lessons": [
             {"id": spec["id"], "name": spec.get("name", "")}]},
             "headers": {"Cache-Control": "no-store"}}},
        {"match": {"method": "POST", "path_prefix": VOD_PREFIX},
         "reply": {"status": 200, "body_json": {"code": "0", "message": "ok", "data": vod},
                   "headers": {"Cache-Control": "no-store"}}},
        {"match": {"method": "POST", "path": DOT_PATH},
         "reply": {"status": 200, "body_json": {"code": "0", "message": "ok", "data": True}}},
        {"match": {"method": "POST", "path": STATUS_PATH},
         "reply": {"status": 200, "body_json": {"code": 0, "message": "ok", "data": True}}},
    ]


def hold_first_answer(storage, ms):
    """The storage server answers its first request `ms` later."""
    if ms > 0:
        storage.command({"cmd": "fault", "fault": {"kind": "delay", "op": "*", "ms": ms,
                                                    "count": 1}})
