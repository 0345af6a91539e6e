#!/usr/bin/env python3
"""Checks the include layering declared in docs/ARCHITECTURE.md.

The declaration is the fenced block of that document whose info string is
"layers". Its lines:

    library <dir> [<name>]     a library, lowest first: its files may include
                               headers of the libraries listed before it
    plugin <dir>               a plug-in (a trailing /* names every folder
                               below): it may include any library's headers;
                               no library and no other plug-in includes its own
    folders <dir>: a | b c | d the folders of a library, lowest first; folders
                               between two bars are siblings that may not
                               include each other; a file may include headers
                               of its own folder and of lower ones

Headers are included by their bare names, which are unique across the kit;
an include is resolved by its base name. Every header says #pragma once. Every violation is reported with
the including file and line; the exit status is 1 when there is any.

    check_layers.py [--root DIR]
"""

import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
# Directories that only consume the libraries: never checked.
SKIPPED = {"build", "out", ".git", ".ci", "tests", "bench", "examples", "docs", "scripts", "cmake"}


class Declaration:
    def __init__(self):
        self.libraries = []  # (dir, name) lowest first
        self.plugins = []  # dir patterns
        self.folders = {}  # library dir -> {folder: rank}


def parse_declaration(text):
    block = re.search(r"^```layers[ \t]*\n(.*?)^```", text, re.S | re.M)
    if not block:
        raise SystemExit("check_layers: no ```layers block in docs/ARCHITECTURE.md")
    d = Declaration()
    for n, raw in enumerate(block.group(1).splitlines(), 1):
        line = raw.split("#", 1)[0].strip()
        if not line:
            continue
        word, _, rest = line.partition(" ")
        rest = rest.strip()
        if word == "library":
            parts = rest.split()
            d.libraries.append((parts[0].rstrip("/"), parts[1] if len(parts) > 1 else parts[0]))
        elif word == "plugin":
            d.plugins.append(rest.rstrip("/"))
        elif word == "folders":
            lib, _, order = rest.partition(":")
            ranks = {}
            for rank, group in enumerate(order.split("|")):
                for folder in group.split():
                    if folder in ranks:
                        raise SystemExit(f"check_layers: folder {folder} of {lib} declared twice")
                    ranks[folder] = rank
            d.folders[lib.strip().rstrip("/")] = ranks
        else:
            raise SystemExit(f"check_layers: line {n} of the layers block: unknown word '{word}'")
    return d


class Unit:
    """Where a file belongs: its library or plug-in, and its folder in it."""

    def __init__(self, root, kind, rank):
        self.root = root
        self.kind = kind  # "library" or "plugin"
        self.rank = rank


def owner_of(path, decl, plugin_dirs):
    """The unit (library or plug-in) of a path relative to the root, the
    longest declared directory that contains it; None when none does."""
    best = None
    for rank, (lib, _) in enumerate(decl.libraries):
        if path == lib or path.startswith(lib + "/"):
            if not best or len(lib) > len(best.root):
                best = Unit(lib, "library", rank)
    for p in plugin_dirs:
        if path.startswith(p + "/"):
            if not best or len(p) > len(best.root):
                best = Unit(p, "plugin", None)
    return best


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel = os.path.relpath(dirpath, root)
        if rel == ".":
            dirnames[:] = [x for x in dirnames if x not in SKIPPED]
        dirnames.sort()
        for f in sorted(filenames):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.normpath(os.path.join(rel, f))


def check(root):
    with open(os.path.join(root, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
        decl = parse_declaration(f.read())
    files = list(source_files(root))
    # Plug-in directories: the declared ones, with /* patterns expanded.
    plugin_dirs = set()
    for p in decl.plugins:
        if p.endswith("/*"):
            base = p[:-2]
            if os.path.isdir(os.path.join(root, base)):
                for sub in sorted(os.listdir(os.path.join(root, base))):
                    if os.path.isdir(os.path.join(root, base, sub)):
                        plugin_dirs.add(f"{base}/{sub}")
        else:
            plugin_dirs.add(p)
    errors = []
    warnings = set()
    owners = {}
    headers = {}
    for path in files:
        unit = owner_of(path, decl, plugin_dirs)
        if not unit:
            top = path.split("/", 1)[0]
            warnings.add(f"{top}/ is in no declared library or plug-in: not checked")
            continue
        owners[path] = unit
        name = os.path.basename(path)
        if name.endswith((".h", ".hpp")):
            with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                if not re.search(r"^#pragma once\s*$", f.read(), re.M):
                    errors.append(f"{path}: no #pragma once (guards are unique by construction)")
            if name in headers:
                errors.append(f"{path}: header name also used by {headers[name]} (header names must be unique)")
            else:
                headers[name] = path

    def folder_of(path, unit):
        """The folder of a library with a declared folder order, or None."""
        rel = path[len(unit.root) + 1 :]
        return rel.split("/", 1)[0] if "/" in rel else ""

    for path, unit in owners.items():
        ranks = decl.folders.get(unit.root) if unit.kind == "library" else None
        if ranks is not None:
            folder = folder_of(path, unit)
            if folder not in ranks:
                errors.append(
                    f"{path}: folder '{folder or '.'}' is not in the declared folder order of {unit.root}/"
                )
                continue
        elif unit.kind == "library" and "/" in path[len(unit.root) + 1 :]:
            sub = folder_of(path, unit)
            if os.path.join(unit.root, sub) not in plugin_dirs and not any(
                lib == f"{unit.root}/{sub}" for lib, _ in decl.libraries
            ):
                warnings.add(f"{unit.root}/ has folders but no declared folder order: only its library is checked")
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.readlines()
        for n, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = headers.get(os.path.basename(m.group(1)))
            if not target or target == path:
                continue
            tunit = owners[target]
            where = f"{path}:{n}: includes {target}"
            if tunit.root != unit.root:
                if tunit.kind == "plugin":
                    errors.append(f"{where}, a header of the plug-in {tunit.root}/")
                elif unit.kind == "library" and tunit.rank > unit.rank:
                    errors.append(f"{where}, a header of {tunit.root}/, a library above {unit.root}/")
                continue
            if ranks is None:
                continue
            src, dst = folder_of(path, unit), folder_of(target, unit)
            if src == dst:
                continue
            if ranks[dst] > ranks[src]:
                errors.append(f"{where}: {dst}/ lies above {src}/ in {unit.root}/")
            elif ranks[dst] == ranks[src]:
                errors.append(f"{where}: {dst}/ and {src}/ are siblings in {unit.root}/ and may not include each other")
    return errors, warnings


def main():
    parser = argparse.ArgumentParser(description="Checks the declared include layering.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    errors, warnings = check(os.path.abspath(args.root))
    for w in sorted(warnings):
        print(f"layers: warning: {w}")
    for e in errors:
        print(f"layers: {e}")
    if errors:
        print(f"layers: {len(errors)} violation(s) of the layering in docs/ARCHITECTURE.md", file=sys.stderr)
        return 1
    print("layers: every include follows the declared layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
