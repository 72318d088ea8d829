#!/usr/bin/python3
"""Draws the web view's own placeholder pictures and animations.

Run once by hand when they change; the results are committed beside this
script. Needs numpy and the ffmpeg command.
"""
import math
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def disc(img, cx, cy, r, rgba):
    h, w, _ = img.shape
    y, x = np.ogrid[:h, :w]
    inside = (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    img[inside] = rgba


def ring(img, cx, cy, r_out, r_in, rgba):
    h, w, _ = img.shape
    y, x = np.ogrid[:h, :w]
    d = (x - cx) ** 2 + (y - cy) ** 2
    img[(d <= r_out * r_out) & (d >= r_in * r_in)] = rgba


def spinner_frames(w, h, radius, dot, count=8):
    frames = []
    for step in range(count):
        img = np.zeros((h, w, 4), np.uint8)
        for i in range(count):
            a = 2 * math.pi * i / count - math.pi / 2
            # The lit dot walks round; the ones behind it fade.
            age = (step - i) % count
            shade = 239 if age == 0 else 200 - 15 * age
            rgba = (shade, 76 if age == 0 else shade, 79 if age == 0 else shade, 255)
            disc(img, w / 2 + radius * math.cos(a), h / 2 + radius * math.sin(a), dot, rgba)
        frames.append(img)
    return frames


def ffmpeg(args, data=None):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y"] + args, input=data, check=True)


def write_gif(name, frames, fps=10):
    h, w, _ = frames[0].shape
    raw = b"".join(f.tobytes() for f in frames)
    ffmpeg(["-f", "rawvideo", "-pix_fmt", "rgba", "-s", f"{w}x{h}", "-r", str(fps), "-i", "-",
            "-filter_complex",
            "split[a][b];[a]palettegen=reserve_transparent=1[p];[b][p]paletteuse=alpha_threshold=128",
            "-loop", "0", os.path.join(HERE, name)], raw)


def write_png(name, img, text=None, size=18):
    h, w, _ = img.shape
    vf = ["format=rgba"]
    if text:
        vf.append(f"drawtext=fontfile={BOLD}:text='{text}':fontsize={size}:fontcolor=white:"
                  "x=(w-text_w)/2:y=(h-text_h)/2")
    ffmpeg(["-f", "rawvideo", "-pix_fmt", "rgba", "-s", f"{w}x{h}", "-i", "-",
            "-vf", ",".join(vf), "-frames:v", "1", os.path.join(HERE, name)], img.tobytes())


def logo(rgb):
    img = np.zeros((33, 141, 4), np.uint8)
    img[:, :] = rgb + (255,)
    # Rounded ends.
    img[:, :8] = 0
    img[:, -8:] = 0
    disc(img, 8, 16, 16, rgb + (255,))
    disc(img, 132, 16, 16, rgb + (255,))
    return img


def timeout_picture():
    img = np.zeros((124, 176, 4), np.uint8)
    ring(img, 88, 62, 50, 42, (200, 200, 200, 255))
    disc(img, 88, 62, 5, (239, 76, 79, 255))
    img[28:62, 86:91] = (150, 150, 150, 255)   # minute hand
    img[60:65, 88:116] = (150, 150, 150, 255)  # hour hand
    return img


def main():
    os.makedirs(os.path.join(HERE, "gif"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "images", "message"), exist_ok=True)
    write_gif("gif/wait.gif", spinner_frames(30, 30, 10, 3))
    write_gif("gif/loading.gif", spinner_frames(200, 180, 40, 9))
    write_png("images/logo_vo.png", logo((239, 76, 79)), "KtVo")
    write_png("images/logo_kelmar.png", logo((60, 120, 200)), "Kelmar")
    write_png("images/message/webloadtimeout.png", timeout_picture())
    return 0


if __name__ == "__main__":
    sys.exit(main())
