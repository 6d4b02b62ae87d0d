#!/usr/bin/env python3
"""Draws the pictures of the main screen as SVG files under ui/art/.

Run from anywhere; the files are committed, so the build needs no Python.
"""

from pathlib import Path

ART = Path(__file__).resolve().parent.parent / "ui" / "art"

GREEN = "#a8ed00"
NAVY = "#12263a"
SLATE = "#25323f"
STEEL = "#3a4a5a"
PAPER = "#e4e9ef"


def svg(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}">\n'
        + (f"<defs>{defs}</defs>\n" if defs else "")
        + body
        + "\n</svg>\n"
    )


def gradient(name, top, bottom):
    return (
        f'<linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
    )


def card(width, height, radius, fill_top, fill_bottom, stroke, stroke_width=2):
    inset = stroke_width / 2
    return svg(
        width,
        height,
        f'<rect x="{inset}" y="{inset}" width="{width - stroke_width}" '
        f'height="{height - stroke_width}" rx="{radius}" fill="url(#g)" '
        f'stroke="{stroke}" stroke-width="{stroke_width}"/>',
        gradient("g", fill_top, fill_bottom),
    )


def unit_button(selected):
    if selected:
        return card(120, 44, 22, "#1d3e5c", NAVY, GREEN, 3)
    return card(120, 44, 22, SLATE, "#1b252f", STEEL)


def zone_button(selected):
    if selected:
        return card(120, 72, 16, "#1d3e5c", NAVY, GREEN, 3)
    return card(120, 72, 16, "#f4f7fa", "#cfd7df", "#b7c2cc")


def icon_button(body, fill_top, fill_bottom, stroke):
    base = card(84, 56, 14, fill_top, fill_bottom, stroke)
    return base.replace("\n</svg>", "\n" + body + "\n</svg>")


def all_zones_icon(colour):
    cells = "".join(
        f'<rect x="{30 + col * 9}" y="{8 + row * 8}" width="7" height="6" rx="1.5" fill="{colour}"/>'
        for row in range(2)
        for col in range(3)
    )
    return cells


def power_glyph(cx, cy, r, colour, width):
    return (
        f'<path d="M {cx - r * 0.62} {cy - r * 0.62} A {r} {r} 0 1 0 {cx + r * 0.62} '
        f'{cy - r * 0.62}" fill="none" stroke="{colour}" stroke-width="{width}" '
        'stroke-linecap="round"/>'
        f'<line x1="{cx}" y1="{cy - r * 1.05}" x2="{cx}" y2="{cy - r * 0.15}" '
        f'stroke="{colour}" stroke-width="{width}" stroke-linecap="round"/>'
    )


def party_glyph(colour):
    return (
        f'<path d="M 36 22 L 36 10 L 50 7 L 50 19" fill="none" stroke="{colour}" '
        'stroke-width="2.5" stroke-linejoin="round"/>'
        f'<circle cx="33.5" cy="22" r="3.5" fill="{colour}"/>'
        f'<circle cx="47.5" cy="19" r="3.5" fill="{colour}"/>'
    )


def round_button(on_colour, ring, glyph):
    return svg(
        64,
        64,
        f'<circle cx="32" cy="32" r="30" fill="url(#g)" stroke="{ring}" stroke-width="3"/>'
        + glyph,
        gradient("g", "#2c3b4a", "#161f28") if on_colour is None else
        gradient("g", on_colour[0], on_colour[1]),
    )


def speaker(colour):
    return (
        f'<path d="M 17 27 L 24 27 L 33 19 L 33 45 L 24 37 L 17 37 Z" fill="{colour}" '
        'stroke-linejoin="round"/>'
    )


def sound_on():
    waves = (
        f'<path d="M 38 26 Q 42 32 38 38" fill="none" stroke="{GREEN}" stroke-width="3" '
        'stroke-linecap="round"/>'
        f'<path d="M 42 21 Q 50 32 42 43" fill="none" stroke="{GREEN}" stroke-width="3" '
        'stroke-linecap="round"/>'
    )
    return round_button(None, GREEN, speaker("#ffffff") + waves)


def muted():
    cross = (
        '<path d="M 39 26 L 49 38 M 49 26 L 39 38" stroke="#ff5a4f" stroke-width="3.5" '
        'stroke-linecap="round"/>'
    )
    return round_button(None, "#ff5a4f", speaker("#9aa7b4") + cross)


def source_button(selected):
    if selected:
        return card(104, 56, 12, "#1d3e5c", NAVY, GREEN, 3)
    return card(104, 56, 12, SLATE, "#1b252f", STEEL)


SEGMENTS = 26


def segment_colour(index):
    # Green, then amber, then red towards the top of the range.
    if index < 16:
        return GREEN
    if index < 22:
        return "#ffc533"
    return "#ff5a4f"


def led_bar(lit):
    width, height, gap = 340, 24, 3
    seg = (width - 8 - gap * (SEGMENTS - 1)) / SEGMENTS
    body = [f'<rect x="0" y="0" width="{width}" height="{height}" rx="6" fill="#0b1117"/>']
    for i in range(SEGMENTS):
        x = 4 + i * (seg + gap)
        colour = segment_colour(i) if i < lit else "#26313c"
        body.append(
            f'<rect x="{x:.2f}" y="5" width="{seg:.2f}" height="{height - 10}" rx="2" '
            f'fill="{colour}"/>'
        )
    return svg(width, height, "\n".join(body))


def gear():
    teeth = "".join(
        f'<rect x="29" y="4" width="6" height="12" rx="1.5" fill="{GREEN}" '
        f'transform="rotate({angle} 32 32)"/>'
        for angle in range(0, 360, 45)
    )
    return svg(
        64,
        64,
        teeth
        + f'<circle cx="32" cy="32" r="17" fill="{GREEN}"/>'
        + '<circle cx="32" cy="32" r="7" fill="#16212c"/>',
    )


def pictures():
    yield "MASTER_ON", unit_button(True)
    yield "MASTER_OFF", unit_button(False)
    yield "Sprite_true", zone_button(True)
    yield "Sprite_false", zone_button(False)
    yield "image_b7_on", icon_button(all_zones_icon(GREEN), "#1d3e5c", NAVY, GREEN)
    yield "image_b7_off", icon_button(all_zones_icon("#9aa7b4"), SLATE, "#1b252f", STEEL)
    yield "image_b8_off", icon_button(power_glyph(42, 17, 7, GREEN, 2.5), SLATE, "#1b252f", STEEL)
    yield "image_b9_off", icon_button(
        power_glyph(42, 17, 7, "#ff5a4f", 2.5), SLATE, "#1b252f", STEEL
    )
    yield "image_b10_on", icon_button(party_glyph("#ffffff"), "#e0457b", "#9c1f4f", "#ff8fb5")
    yield "image_b10_off", icon_button(party_glyph("#9aa7b4"), SLATE, "#1b252f", STEEL)
    yield "POWER_ON_1", round_button(("#4d7a00", "#2b4700"), GREEN, power_glyph(32, 34, 13, "#ffffff", 4))
    yield "POWER_OFF_1", round_button(None, STEEL, power_glyph(32, 34, 13, "#7d8b99", 4))
    yield "Mute_ON_1", sound_on()
    yield "Mute_OFF_1", muted()
    yield "CH_true", source_button(True)
    yield "CH_false", source_button(False)
    yield "img/bg_led_off", led_bar(0)
    # The volume code never asks for picture 19.
    for n in range(2, 28):
        if n != 19:
            yield f"img/bg_led_on_{n}", led_bar(n - 1)
    # Drawn by the screen itself, never named by the core.
    yield "screen/gear", gear()


def main():
    for name, text in pictures():
        path = ART / f"{name}.svg"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


if __name__ == "__main__":
    main()
