#!/usr/bin/env python3
"""engine_doc.py HEADERS... DOC: every name the engine's headers export (functions, types,
globals, macros and enum constants) has its line in DOC, a list item that starts with the
name in backticks ("- `KVSysInit`: ..."); an enum's constants may share one item naming their
common prefix ("- `KV_VK_*`: ..."). An item naming nothing the headers export fails too, so the
page cannot drift either way. Prints what differs; exits 1 when anything does."""
import re, sys


def exported(text):
    text = re.sub(r"\\\n", " ", text)
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r"//[^\n]*", "", text)
    names = {}
    for m in re.finditer(r"^\s*#\s*define\s+(\w+)", text, flags=re.M):
        names[m.group(1)] = "macro"
    text = re.sub(r"^\s*#[^\n]*", "", text, flags=re.M)
    scan(text, names, "")
    return names


def body_end(text, i):
    """The index just past the brace block opening at text[i]."""
    depth = 0
    for j in range(i, len(text)):
        depth += {"{": 1, "}": -1}.get(text[j], 0)
        if depth == 0:
            return j + 1
    return len(text)


def scan(text, names, prefix):
    i = 0
    while i < len(text):
        j = min([k for k in (text.find(";", i), text.find("{", i)) if k >= 0], default=-1)
        if j < 0:
            return
        head = " ".join(text[i:j].split())
        if text[j] == "{":
            end = body_end(text, j)
            body = text[j + 1:end - 1]
            m = re.match(r"namespace (\w+)$", head)
            if m:
                scan(body, names, prefix + m.group(1) + "::")
            elif re.match(r"(struct|enum)\b", head) and "(" not in head:
                m = re.match(r"(?:struct|enum) (\w+)", head)
                if m:
                    names[prefix + m.group(1)] = "type"
                if head.startswith("enum"):
                    for item in body.split(","):
                        c = re.match(r"\s*(\w+)", item)
                        if c:
                            names[prefix + c.group(1)] = "constant"
                after = text.find(";", end)  # the declaration's end, past any declarators
                i = after + 1 if after >= 0 else len(text)
                continue
            else:
                declare(head, names, prefix)
            i = end
            continue
        declare(head, names, prefix)
        i = j + 1


def declare(head, names, prefix):
    if not head:
        return
    m = re.match(r"typedef .*?\(\s*\*\s*(\w+)\s*\)", head) or re.match(r"typedef .*\b(\w+)$", head)
    if m:
        names[prefix + m.group(1)] = "type"
        return
    if head.startswith("extern "):
        for name in re.findall(r"(\w+)\s*(?:,|$)", head[len("extern "):]):
            names[prefix + name] = "global"
        return
    m = re.search(r"(\w+)\s*\(", head)
    if m and m.group(1) != "operator":
        names[prefix + m.group(1)] = "function"


def main():
    *headers, doc = sys.argv[1:]
    names = {}
    for h in headers:
        names.update(exported(open(h, encoding="utf-8").read()))
    items = re.findall(r"^\s*[-*] `([^`]+)`", open(doc, encoding="utf-8").read(), flags=re.M)
    listed = set(items)
    prefixes = [n[:-1] for n in listed if n.endswith("*")]
    missing = [n for n in sorted(names) if n not in listed and not
               (names[n] == "constant" and any(n.startswith(p) for p in prefixes))]
    stale = [n for n in sorted(listed) if not n.endswith("*") and n not in names]
    stale += [p + "*" for p in sorted(prefixes) if not any(
        n.startswith(p) and names[n] == "constant" for n in names)]
    for n in missing:
        print(f"{doc}: no line for the {names[n]} `{n}`")
    for n in stale:
        print(f"{doc}: `{n}` is exported by no header")
    print(f"{len(names)} exported names, {len(missing)} missing, {len(stale)} stale")
    return 1 if missing or stale else 0


if __name__ == "__main__":
    sys.exit(main())
