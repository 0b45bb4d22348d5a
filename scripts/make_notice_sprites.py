#!/usr/bin/env python3
"""Writes the button and ribbon pictures that SetButton and SetSprite load from assets/.

Buttons (assets/Sprites/Buttons/@1x/): "Hover" and "Pressed" for any button whose name has no
"_", and "btn_menu_Hover" and "btn_menu_Pressed" for the main menu's buttons named
"btn_menu_<something>". They are light grey shapes, so that the button's own colour tints
them. Ribbons (assets/Sprites/Ribbons/@1x/): "ribbon_title", the band behind a dialog title.
All are drawn in nine slices by the game with a 12-pixel edge: what must keep its shape (round
corners, the ribbon's notched ends) lies within 12 pixels of the border.

Standard library only (zlib and struct). Run from anywhere; the output is committed.
"""
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Sprites")
SAMPLES = 4  # per axis, for smooth edges


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) floats in 0..1, sampled SAMPLES x SAMPLES times per pixel."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # filter: none
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    r, g, b, a = pixel(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            colour = [c / acc[3] if acc[3] > 0 else 0.0 for c in acc[:3]]
            rows.extend(round(max(0.0, min(1.0, v)) * 255) for v in colour + [alpha])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


def rounded_distance(x, y, size, radius):
    """Signed distance to the border of a size x size square with round corners (< 0 inside)."""
    cx = min(max(x, radius), size - radius)
    cy = min(max(y, radius), size - radius)
    return math.hypot(x - cx, y - cy) - radius


def button(fill, rim, rim_width, size=32, radius=11):
    def pixel(x, y):
        d = rounded_distance(x, y, size, radius)
        if d > 0:
            return (0, 0, 0, 0)
        return rim if d > -rim_width else fill
    return pixel


def ribbon(width=96, height=40, notch=10):
    red, fold = (0.80, 0.16, 0.14), (0.55, 0.08, 0.08)
    def pixel(x, y):
        # Notched ends: the band's end runs in a V from the corners to `notch` pixels inward.
        inset = notch * (1 - abs(y - height / 2) / (height / 2))
        if x < inset or x > width - inset:
            return (0, 0, 0, 0)
        edge = 3  # a darker fold along the top and bottom
        return (*(fold if y < edge or y > height - edge else red), 1)
    return pixel


def main():
    buttons = os.path.join(ROOT, "Buttons", "@1x")
    grey, dark, light = (0.62, 0.62, 0.62, 1), (0.45, 0.45, 0.45, 1), (0.86, 0.86, 0.86, 1)
    write_png(os.path.join(buttons, "Hover.png"), 32, 32, button((1, 1, 1, 1), grey, 3))
    write_png(os.path.join(buttons, "Pressed.png"), 32, 32, button(light, dark, 3))
    gold, deep_gold = (1.0, 0.82, 0.35, 1), (0.78, 0.58, 0.18, 1)
    write_png(os.path.join(buttons, "btn_menu_Hover.png"), 32, 32, button((1, 1, 1, 1), gold, 4))
    write_png(os.path.join(buttons, "btn_menu_Pressed.png"), 32, 32, button(light, deep_gold, 4))
    write_png(os.path.join(ROOT, "Ribbons", "@1x", "ribbon_title.png"), 96, 40, ribbon())


if __name__ == "__main__":
    main()
