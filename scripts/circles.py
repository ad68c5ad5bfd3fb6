#!/usr/bin/env python3
"""Looks for circles among the game's files: a file reaching itself through what it includes
or calls. A file and its header count as one; a call is a function one object file uses and
another defines. Usage: scripts/circles.py [BUILD_DIR]  (run after a build)"""
import os, re, subprocess, sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build")
game = os.path.join(root, "game")

sources = {}
for folder, _, files in os.walk(game):
    for f in files:
        if f.endswith((".cpp", ".h")):
            sources.setdefault(os.path.splitext(f)[0], []).append(os.path.join(folder, f))

edges = {m: set() for m in sources}
for module, paths in sources.items():
    for path in paths:
        for line in open(path, encoding="utf-8", errors="replace"):
            m = re.match(r'\s*#\s*include\s+"([^"]+)\.h"', line)
            if m and m.group(1) in sources and m.group(1) != module:
                edges[module].add(m.group(1))

defined, used = {}, {}
for folder, _, files in os.walk(os.path.join(build, "game")):
    for f in files:
        if not f.endswith(".cpp.o"):
            continue
        module = f[: -len(".cpp.o")]
        if module not in sources:
            continue
        out = subprocess.run(["nm", "-C", os.path.join(folder, f)], capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 2 and parts[0] == "U":
                used.setdefault(module, set()).add(parts[1])
            elif len(parts) == 3 and parts[1] == "T":  # functions; shared variables are read, not called
                defined[parts[2]] = module
for module, symbols in used.items():
    for s in symbols:
        owner = defined.get(s)
        if owner and owner != module:
            edges[module].add(owner)

# Tarjan's strongly connected components.
index, low, stack, on, circles = {}, {}, [], set(), []
def visit(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on.add(v)
    for w in sorted(edges[v]):
        if w not in index:
            visit(w)
            low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        group = []
        while True:
            w = stack.pop()
            on.discard(w)
            group.append(w)
            if w == v:
                break
        if len(group) > 1:
            circles.append(sorted(group))
sys.setrecursionlimit(10000)
for v in sorted(edges):
    if v not in index:
        visit(v)

if not defined:
    sys.exit("no object files under %s: build first" % build)
for group in circles:
    print("circle:", " ".join(group))
    for v in group:
        print("  %s -> %s" % (v, " ".join(sorted(w for w in edges[v] if w in group))))
print("%d modules, %d circles" % (len(edges), len(circles)))
sys.exit(1 if circles else 0)
