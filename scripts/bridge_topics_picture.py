#!/usr/bin/env python3
"""Draws docs/bridge_topics.png from what a broker holds for zone-remote-bridge.

Feed it the retained messages, as `mosquitto_sub -t '#' -v -W 1` prints them, on standard input:
the left of the picture is the bridge's topic tree, one line a zone; the right is what the hub's
discovery makes of the configs, one card a device. The picture is committed, so the build needs
neither Python nor rsvg-convert.
"""

import html
import json
import subprocess
import sys
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "docs" / "bridge_topics.png"
NAVY = "#12263a"
SLATE = "#25323f"
GREEN = "#a8ed00"
PAPER = "#e4e9ef"
DIM = "#8fa1b3"
LINE = 22


def text(x, y, body, colour=PAPER, size=14, weight="normal"):
    return (
        f'<text x="{x}" y="{y}" fill="{colour}" font-size="{size}" font-weight="{weight}" '
        f'font-family="DejaVu Sans Mono, monospace">{html.escape(body)}</text>'
    )


def main():
    states = {}
    configs = []
    availability = "?"
    for raw in sys.stdin:
        topic, _, payload = raw.rstrip("\n").partition(" ")
        parts = topic.split("/")
        if parts[0] == "homeassistant" and payload:
            configs.append(json.loads(payload))
        elif topic.endswith("/availability"):
            availability = payload
        elif len(parts) == 4:
            states.setdefault((parts[1], parts[2]), {})[parts[3]] = payload
    root = "zone-remote"

    body = []
    y = 40
    body.append(text(20, y, "Topics", GREEN, 18, "bold"))
    y += LINE + 6
    body.append(text(20, y, f"{root}/availability  {availability}"))
    y += LINE
    order = ["power", "mute", "volume", "balance", "treble", "bass", "source"]
    for (unit, zone), values in sorted(states.items()):
        fields = "  ".join(f"{name} {values[name]}" for name in order if name in values)
        body.append(text(20, y, f"{root}/{unit}/{zone}/", DIM))
        body.append(text(180, y, fields))
        y += LINE
    body.append(text(20, y + 8, f"{root}/UNIT/ZONE/PROPERTY/set  takes commands (QoS 1)", DIM, 13))
    left_height = y + 30

    devices = {}
    for config in configs:
        device = config["device"]
        entry = devices.setdefault(device["identifiers"][0], {"device": device, "zones": {}})
        zone_name, _, kind = config["name"].rpartition(" ")
        if "max" in config:
            kind += f" {config['min']}-{config['max']}"
        if "options" in config:
            kind += " (" + ", ".join(config["options"][:3]) + ", ...)"
        entry["zones"].setdefault(zone_name, []).append(kind)

    x = 800
    y = 40
    body.append(text(x, y, "Devices and entities the hub discovers", GREEN, 18, "bold"))
    y += LINE + 6
    for ident in sorted(devices):
        entry = devices[ident]
        top = y
        lines = [(entry["device"]["name"], GREEN, 16, "bold"), (entry["device"]["model"], DIM, 13, "normal")]
        for zone_name, kinds in entry["zones"].items():
            lines.append((f"{zone_name}: " + " · ".join(kinds), PAPER, 13, "normal"))
        height = LINE * len(lines) + 16
        body.append(f'<rect x="{x}" y="{top}" width="920" height="{height}" rx="8" fill="{SLATE}"/>')
        y = top + LINE
        for line, colour, size, weight in lines:
            body.append(text(x + 16, y, line, colour, size, weight))
            y += LINE
        y = top + height + 16
    height = max(left_height, y) + 10
    svg = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="1740" height="{height}" '
        f'viewBox="0 0 1740 {height}">\n<rect width="1740" height="{height}" fill="{NAVY}"/>\n'
        + "\n".join(body)
        + "\n</svg>\n"
    )
    subprocess.run(["rsvg-convert", "-o", str(OUT)], input=svg.encode(), check=True)


if __name__ == "__main__":
    main()
