#!/usr/bin/env python3
"""Checks the include graph of the shipped code against its layers.

Every quoted #include of src/, sim/, headless/, ui/, bridge/ and bench/ must point at a folder on
a lower floor than its own, or at its own folder; the folders and the files must form no cycle. Prints
each arrow that breaks a rule and ends non-zero if there is one.
"""
import pathlib
import re
import sys

# Floors from the ground up; a folder may include its own floor's folders only if no cycle
# results, and any lower floor.
FLOORS = [
    ["src/protocol", "src/settings"],
    ["src/platform", "sim"],
    ["src/link"],
    ["src/connection"],
    ["src/controller"],
    ["src/audio", "src/discovery", "src/zones", "src/gestures"],
    ["src/scenes"],
    ["headless", "ui", "bridge"],
    ["bench"],
]
FLOOR = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}
ROOTS = ["src", "sim", "headless", "ui", "bridge", "bench"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path):
    parts = path.parts
    return "/".join(parts[:2]) if parts[0] == "src" else parts[0]


def resolve(repo, source, written):
    for base in (source.parent, repo / "src", repo):
        candidate = (base / written).resolve()
        if candidate.is_file():
            return candidate.relative_to(repo)
    return None


def cycle(graph):
    """One cycle of `graph` as a list of nodes, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    repo = pathlib.Path(__file__).resolve().parent.parent
    files = sorted(
        p.relative_to(repo)
        for root in ROOTS
        for p in (repo / root).rglob("*")
        if p.suffix in (".cpp", ".hpp") and "build" not in p.relative_to(repo).parts
    )
    file_graph = {}
    folder_graph = {}
    faults = []
    for path in files:
        here = folder_of(path)
        if here not in FLOOR:
            faults.append(f"{path}: its folder {here} has no floor")
            continue
        for written in INCLUDE.findall((repo / path).read_text(encoding="utf-8")):
            target = resolve(repo, repo / path, written)
            if target is None:
                continue
            file_graph.setdefault(str(path), set()).add(str(target))
            there = folder_of(target)
            if there == here:
                continue
            if there not in FLOOR:
                faults.append(f"{path} -> {target}: {there} has no floor")
            elif FLOOR[there] > FLOOR[here]:
                faults.append(f"{path} -> {target}: {here} includes {there}, a floor above it")
            else:
                folder_graph.setdefault(here, set()).add(there)
    for name, graph in (("folders", folder_graph), ("files", file_graph)):
        found = cycle(graph)
        if found:
            faults.append(f"a cycle of {name}: " + " -> ".join(found))
    for fault in faults:
        print(fault)
    arrows = sum(len(targets) for targets in folder_graph.values())
    print(f"{len(files)} files, {arrows} arrows between folders, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
