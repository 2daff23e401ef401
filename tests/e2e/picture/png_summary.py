#!/usr/bin/env python3
"""Summary of a PNG screenshot for the browser test, standard library only.

Usage: png_summary.py FILE R,G,B
Prints one line: width, height, the number of pixels that are not white and
the number of pixels of exactly the colour R,G,B. Reads 8-bit RGB and RGBA
images without interlacing, which is what Chromium writes.
"""

import struct
import sys
import zlib


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def rows(data, width, height, channels):
    stride = width * channels
    previous = bytearray(stride)
    at = 0
    for _ in range(height):
        kind = data[at]
        line = bytearray(data[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                line[i] = (line[i] + paeth(left, up, up_left)) & 0xFF
        yield line
        previous = line


def main():
    path, colour = sys.argv[1], tuple(int(v) for v in sys.argv[2].split(","))
    with open(path, "rb") as f:
        png = f.read()
    if png[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("not a PNG file")
    at, idat = 8, b""
    while at < len(png):
        length, kind = struct.unpack(">I4s", png[at:at + 8])
        body = png[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour_type, _, _, interlace = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    if depth != 8 or colour_type not in (2, 6) or interlace != 0:
        sys.exit("unsupported PNG: depth %d, colour type %d, interlace %d" % (depth, colour_type, interlace))
    channels = 3 if colour_type == 2 else 4
    not_white = matching = 0
    for line in rows(zlib.decompress(idat), width, height, channels):
        for x in range(0, len(line), channels):
            pixel = tuple(line[x:x + 3])
            not_white += pixel != (255, 255, 255)
            matching += pixel == colour
    print(width, height, not_white, matching)


if __name__ == "__main__":
    main()
