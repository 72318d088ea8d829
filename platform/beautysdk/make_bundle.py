#!/usr/bin/python3
"""Makes bundles for the beauty SDK stand-in.

A bundle is one header line, "KTBUNDLE 1 <kind>\\n", then the payload: a
sticker carries its PNG picture, the other kinds carry nothing of meaning.

  make_bundle.py fixed DIR                 the face model and beautification
                                           bundles the beauty library loads
  make_bundle.py KIND OUT [PAYLOAD_FILE]   one bundle; KIND is face-model,
                                           beautification, sticker or background
"""
import os
import sys

KINDS = ("face-model", "beautification", "sticker", "background")
FIXED = (("ai_face_processor_pc.bundle", "face-model"),
         ("face_beautification.bundle", "beautification"))


def bundle(kind, payload=b""):
    return b"KTBUNDLE 1 " + kind.encode("ascii") + b"\n" + payload


def write(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main(argv):
    if len(argv) == 3 and argv[1] == "fixed":
        for name, kind in FIXED:
            write(os.path.join(argv[2], name), bundle(kind))
        return 0
    if len(argv) in (3, 4) and argv[1] in KINDS:
        payload = b""
        if len(argv) == 4:
            with open(argv[3], "rb") as f:
                payload = f.read()
        if argv[1] == "sticker" and not payload.startswith(b"\x89PNG"):
            print("make_bundle.py: a sticker needs a PNG picture", file=sys.stderr)
            return 2
        write(argv[2], bundle(argv[1], payload))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
