#!/usr/bin/env python3
"""Looks for circles among the source files: a module reaching itself through what it includes
or calls. The sources are those of every top-level folder with a CMakeLists.txt (engine/, game/,
tests/, tools/, bench/, fuzz/, ...). A file and its header in one folder count as one module,
named by its path ("engine/KVSystem"); the parts of a module that share a header `<Name>Parts.h`
count as the one module `<Name>` (the graphics module's files). A call is a function one object
file uses and another defines. Usage: scripts/circles.py [BUILD_DIR]  (run after a build)"""
import os, re, subprocess, sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))

folders = [d for d in sorted(os.listdir(root))
           if not d.startswith(".") and os.path.isfile(os.path.join(root, d, "CMakeLists.txt"))]
files = []  # paths relative to root
for top in folders:
    for folder, dirs, names in os.walk(os.path.join(root, top)):
        dirs[:] = [d for d in dirs if not d.startswith(".")]
        files += [os.path.relpath(os.path.join(folder, n), root) for n in names
                  if n.endswith((".c", ".cpp", ".h"))]

def lines(path):
    return open(os.path.join(root, path), encoding="utf-8", errors="replace")

def includes(path):
    for line in lines(path):
        m = re.match(r'\s*#\s*include\s+"([^"]+\.h)"', line)
        if m:
            yield m.group(1)

headers = {}  # file name -> headers of that name
for f in files:
    if f.endswith(".h"):
        headers.setdefault(os.path.basename(f), []).append(f)

def resolve(path, name):
    """The header an include names: beside the file, else the one of that name in the tree."""
    beside = os.path.normpath(os.path.join(os.path.dirname(path), name))
    if beside in files:
        return beside
    found = [h for h in headers.get(os.path.basename(name), []) if h.endswith(name)]
    return found[0] if len(found) == 1 else None

module_of = {f: os.path.splitext(f)[0] for f in files}
for f in files:
    for name in includes(f):
        header = resolve(f, name)
        if header and header.endswith("Parts.h"):
            module_of[f] = header[: -len("Parts.h")]
for f in files:  # a parts header belongs to its module too
    if f.endswith("Parts.h"):
        module_of[f] = f[: -len("Parts.h")]

edges = {m: set() for m in module_of.values()}
for f in files:
    for name in includes(f):
        header = resolve(f, name)
        if header and module_of[header] != module_of[f]:
            edges[module_of[f]].add(module_of[header])

# Object files lie in BUILD/<folder>/CMakeFiles/<target>.dir/<source path>.o, ".." as "__".
defined, used = {}, {}
for folder, _, names in os.walk(build):
    for n in names:
        if not n.endswith(".o"):
            continue
        obj = os.path.relpath(os.path.join(folder, n), build)
        m = re.match(r"(.*?)CMakeFiles/[^/]+\.dir/(.*)\.o$", obj)
        if not m:
            continue
        source = os.path.normpath(m.group(1) + m.group(2).replace("__/", "../"))
        if source not in module_of:
            continue  # another build inside this one (the web page's), or generated code
        module = module_of[source]
        out = subprocess.run(["nm", "-C", os.path.join(folder, n)], capture_output=True,
                             text=True).stdout
        for line in out.splitlines():
            parts = line.split(None, 2)
            if len(parts) == 2 and parts[0] == "U":
                used.setdefault(module, set()).add(parts[1])
            elif len(parts) == 3 and parts[1] == "T":  # functions; shared variables are read, not called
                defined.setdefault(parts[2], set()).add(module)
for module, symbols in used.items():
    for s in symbols:
        owners = defined.get(s, set())
        # A function several programs define for themselves (main) belongs to none of the others.
        if len(owners) == 1 and module not in owners:
            edges[module] |= owners

def components(graph):
    """Tarjan's strongly connected components of more than one node."""
    index, low, stack, on, found = {}, {}, [], set(), []
    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(graph[v]):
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
                found.append(sorted(group))
    for v in sorted(graph):
        if v not in index:
            visit(v)
    return found

sys.setrecursionlimit(10000)
circles = components(edges)
folder_edges = {}
for v, ws in edges.items():
    folder_edges.setdefault(os.path.dirname(v), set())
    for w in ws:
        if os.path.dirname(w) != os.path.dirname(v):
            folder_edges[os.path.dirname(v)].add(os.path.dirname(w))
            folder_edges.setdefault(os.path.dirname(w), set())
folder_circles = components(folder_edges)

if not defined:
    sys.exit("no object files under %s: build first" % build)
for group in circles:
    print("circle:", " ".join(group))
    for v in group:
        print("  %s -> %s" % (v, " ".join(sorted(w for w in edges[v] if w in group))))
for group in folder_circles:
    print("circle of folders:", " ".join(group))
    for v in group:
        for w in sorted(w for w in folder_edges[v] if w in group):
            why = sorted("%s -> %s" % (a, b) for a in edges if os.path.dirname(a) == v
                         for b in edges[a] if os.path.dirname(b) == w)
            print("  %s -> %s (%s)" % (v, w, ", ".join(why)))
print("%d modules, %d circles; %d folders, %d circles of folders"
      % (len(edges), len(circles), len(folder_edges), len(folder_circles)))
sys.exit(1 if circles or folder_circles else 0)
