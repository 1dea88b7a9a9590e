#!/usr/bin/env python3
"""Writes the binary and the generated seeds of fuzz/corpus/ (small WAV files of every supported
kind and WAV headers claiming more data than follows, settings stores made the way the game makes
them, and files nested or sized to reach the readers' limits). The other text seeds are committed
as they are."""
import math
import os
import sqlite3
import struct
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "corpus")


def wav(name, tag, channels, rate, bits, samples, extensible=False):
    frames = len(samples) // channels
    width = bits // 8
    data = bytearray()
    for s in samples:
        if tag == 3:
            data += struct.pack("<f" if bits == 32 else "<d", s)
        elif bits == 8:
            data += struct.pack("<B", int(128 + s * 127))
        elif bits == 16:
            data += struct.pack("<h", int(s * 32767))
        elif bits == 24:
            data += struct.pack("<i", int(s * 8388607))[:3]
        else:
            data += struct.pack("<i", int(s * 2147483647))
    if extensible:
        fmt = struct.pack("<HHIIHHHHIH14s", 0xFFFE, channels, rate, rate * channels * width,
                          channels * width, bits, 22, bits, 0, tag,
                          b"\x00\x00\x00\x00\x10\x00\x80\x00\x00\xaa\x00\x38\x9b\x71")
    else:
        fmt = struct.pack("<HHIIHH", tag, channels, rate, rate * channels * width,
                          channels * width, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    if len(data) % 2:
        pad = b"\x00"
    else:
        pad = b""
    body += b"LIST" + struct.pack("<I", 4) + b"INFO"
    body += b"data" + struct.pack("<I", len(data)) + bytes(data) + pad
    with open(os.path.join(root, "wav", name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    assert frames * channels == len(samples)


def claimed_wav(name, channels, bits, data_bytes):
    """A header whose data chunk claims `data_bytes` and holds none of them."""
    width = bits // 8
    fmt = struct.pack("<HHIIHH", 1, channels, 44100, 44100 * channels * width, channels * width,
                      bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
    body += b"data" + struct.pack("<I", data_bytes)
    with open(os.path.join(root, "wav", name), "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", (len(body) + data_bytes) & 0xFFFFFFFF) + body)


def text_seed(program, name, text):
    os.makedirs(os.path.join(root, program), exist_ok=True)
    with open(os.path.join(root, program, name), "w") as f:
        f.write(text)


def nested_objects(depth):
    return '{"name": "N", "children": [' * depth + '{"name": "N"}' + ']}' * depth


def tone(n, channels):
    return [math.sin(i * 0.3 + c) * 0.8 for i in range(n) for c in range(channels)]


def store(name, rows):
    path = os.path.join(root, "store", name)
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode=WAL")
    db.execute("CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, "
               "kind INTEGER NOT NULL, value)")
    db.execute("PRAGMA application_id=%d" % 0x52475353)
    db.execute("PRAGMA user_version=1")
    db.executemany("INSERT INTO settings VALUES(?, ?, ?)", rows)
    db.commit()
    db.execute("PRAGMA journal_mode=DELETE")  # one self-contained file
    db.close()


def main():
    os.makedirs(os.path.join(root, "wav"), exist_ok=True)
    os.makedirs(os.path.join(root, "store"), exist_ok=True)
    wav("pcm8_mono.wav", 1, 1, 8000, 8, tone(20, 1))
    wav("pcm16_stereo.wav", 1, 2, 44100, 16, tone(16, 2))
    wav("pcm24_mono.wav", 1, 1, 48000, 24, tone(11, 1))
    wav("pcm32_stereo.wav", 1, 2, 22050, 32, tone(8, 2))
    wav("float32_mono.wav", 3, 1, 44100, 32, tone(12, 1))
    wav("float64_stereo.wav", 3, 2, 96000, 64, tone(6, 2))
    wav("extensible_pcm16.wav", 1, 2, 44100, 16, tone(10, 2), extensible=True)
    store("progress.sqlite", [
        ("Money_value1", 0, 250), ("Power_lvl1", 0, 3), ("Sound_music", 1, 0.5),
        ("Alert_bool", 0, 0), ("Load_scene_name", 2, "Level_1"), ("Jump", 2, "Space"),
    ])
    store("unreadable_row.sqlite", [("Money_value2", 0, "not a number"), ("Sound_effect", 1, 1.0)])
    with open(os.path.join(root, "store", "empty"), "wb"):
        pass
    with open(os.path.join(root, "store", "not_a_database"), "wb") as f:
        f.write(b"SQLite format 3\x00" + b"\xff" * 84)

    # Sizes and depths at and past the limits (docs/reliability.md).
    claimed_wav("claims_2gib.wav", 2, 16, 0x7FFFFF00)
    claimed_wav("claims_one_sample_too_many.wav", 1, 16, ((1 << 24) + 1) * 2)
    deep = nested_objects(65)
    text_seed("scene", "deep_objects.json", '{"name": "Deep", "objects": [%s]}' % deep)
    text_seed("scene", "deep_lists.json",
              '{"name": "Deep", "objects": [{"name": "L", "position": %s}]}'
              % ("[" * 100000 + "]" * 100000))
    text_seed("template", "deep_objects.json", deep)
    text_seed("language", "deep_elements",
              "Main_menu\nMenu\nStart\n<Root>" + "<Menu>" * 20000 + "</Menu>" * 20000 + "</Root>")
    text_seed("input_script", "many_events", "".join("%d key A\n" % (2 * i) for i in range(1, 50001)))


if __name__ == "__main__":
    sys.exit(main())
