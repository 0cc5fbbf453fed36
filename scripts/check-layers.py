#!/usr/bin/env python3
"""Checks that the source folders stay floors.

The allowed edges are written once, as the kelvane_folder() lines of src/CMakeLists.txt (the
same lines make the libraries and their links). A folder may use only the folders it names
there, and only folders named on earlier lines, so the floors cannot form a loop. Every
#include of another folder is checked against that list.

    scripts/check-layers.py [--root DIR]

Exit status 0 when every include runs downward; 1 with one line per fault otherwise.
"""
import argparse
import os
import re
import sys

FOLDER_CALL = re.compile(r"kelvane_folder\(([^)]*)\)")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp")


def read_table(cmake_path, faults):
    """Folder -> the folders it may use, in the order of the lines."""
    # Comments go (newlines stay, so line numbers hold).
    text = re.sub(r"#[^\n]*", "", open(cmake_path, encoding="utf-8").read())
    table = {}
    for call in FOLDER_CALL.finditer(text):
        line = text.count("\n", 0, call.start()) + 1
        words = call.group(1).split()
        if not words:
            continue
        name, uses, section = words[0], [], None
        for word in words[1:]:
            if word in ("USES", "EXCLUDE"):
                section = word
            elif section == "USES":
                uses.append(word)
        where = "%s:%d" % (os.path.relpath(cmake_path), line)
        if name in table:
            faults.append("%s: folder '%s' is listed twice" % (where, name))
        for used in uses:
            if used not in table:
                faults.append("%s: '%s' uses '%s', which is not a floor below it (list it on an "
                              "earlier line)" % (where, name, used))
        table[name] = set(uses)
    return table


def scan_includes(src):
    """(folder, file, line number, included path, included folder) for every include of a
    path that starts with another source folder."""
    folders = {d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d))}
    for folder in sorted(folders):
        for root, _, files in sorted(os.walk(os.path.join(src, folder))):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = INCLUDE.match(text)
                        if not m or "/" not in m.group(1):
                            continue
                        target = m.group(1).split("/")[0]
                        if target in folders and target != folder:
                            yield folder, path, number, m.group(1), target


def has_sources(path):
    return any(f.endswith(SOURCE_ENDINGS) for _, _, fs in os.walk(path) for f in fs)


def check(root):
    src = os.path.join(root, "src")
    faults = []
    table = read_table(os.path.join(src, "CMakeLists.txt"), faults)
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if os.path.isdir(path) and folder not in table and has_sources(path):
            faults.append("%s: folder is not listed in src/CMakeLists.txt" % os.path.relpath(path))

    edges, count = {}, 0
    for folder, path, number, included, target in scan_includes(src):
        count += 1
        edges.setdefault(folder, set()).add(target)
        if folder in table and target not in table[folder]:
            faults.append("%s:%d: %s may not include %s (%s)"
                          % (os.path.relpath(path), number, folder, target, included))
    for a in sorted(edges):
        for b in sorted(edges[a]):
            if a < b and a in edges.get(b, ()):
                faults.append("src/%s and src/%s include each other" % (a, b))
    return faults, count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--root", default=os.path.dirname(here), help="the repository's top")
    args = parser.parse_args()
    cwd = os.getcwd()
    os.chdir(args.root)
    try:
        faults, count = check(".")
    finally:
        os.chdir(cwd)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print("layers: %d fault(s)" % len(faults), file=sys.stderr)
        return 1
    print("layers: %d includes between folders, all to floors below" % count)
    return 0


if __name__ == "__main__":
    sys.exit(main())
