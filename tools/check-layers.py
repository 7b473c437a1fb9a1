#!/usr/bin/env python3
"""Fails on an #include against the folders' declared order.

Usage: check-layers.py LAYERS_FILE SRC_DIR
       check-layers.py --self-test

LAYERS_FILE is written when CMake configures src/ (build/layers.txt): one line per folder,
"folder: the folders it uses". A file in src/<folder>/ may include its own folder's headers and
those of every folder it uses, directly or through another; anything else is an error, named
with its file and line. A folder of src/ that is no layer is an error too.
"""
import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"([A-Za-z0-9_\-]+)/')


def read_layers(path):
    uses = {}
    with open(path) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            name, _, rest = line.partition(":")
            uses[name.strip()] = rest.split()
    return uses


def reachable(uses, name):
    seen, todo = set(), list(uses.get(name, []))
    while todo:
        n = todo.pop()
        if n not in seen:
            seen.add(n)
            todo.extend(uses.get(n, []))
    return seen


def check(uses, src):
    """Returns the list of faults, one line each."""
    faults = []
    folders = sorted(d for d in os.listdir(src) if os.path.isdir(os.path.join(src, d)))
    for folder in folders:
        if folder not in uses:
            faults.append(f"src/{folder}/: a folder that is no layer (add it to GAME_LAYERS in src/CMakeLists.txt)")
            continue
        allowed = reachable(uses, folder) | {folder}
        for root, _, files in os.walk(os.path.join(src, folder)):
            for name in sorted(files):
                if not name.endswith((".h", ".hpp", ".cpp", ".inl")):
                    continue
                path = os.path.join(root, name)
                with open(path, errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or m.group(1) not in folders or m.group(1) in allowed:
                            continue
                        shown = os.path.relpath(path, os.path.dirname(src))
                        faults.append(f"{shown}:{number}: includes {m.group(1)}/, but src/{folder} uses only "
                                      f"{', '.join(sorted(allowed - {folder})) or 'nothing'}")
    return faults


def self_test():
    layers = "platform:\nprogress: platform\ncombat: platform\nenemies: combat progress\napp: platform progress combat enemies\n"
    # (file, its text, faults expected)
    cases = [
        ("combat/Shot.h", '#include "platform/Scene.h"\n', 0),         # a declared lower folder
        ("combat/Shot.cpp", '#include "combat/Shot.h"\n', 0),           # its own folder
        ("enemies/Enemy.cpp", '#include "platform/Ref.h"\n', 0),        # through the folder it uses
        ("combat/Bullet.cpp", '#include "enemies/Enemy.h"\n', 1),       # upward
        ("combat/Barrel.cpp", '#include "progress/Settings.h"\n', 1),   # lower, but not declared
        ("platform/Scene.h", '  #  include "combat/Shot.h"\n', 1),      # spaced, still caught
        ("combat/Names.h", '#include <enemies/Enemy.h>\n#include "glm/glm.hpp"\n', 0),  # not a folder of src/
        ("extra/Thing.h", "\n", 1),                                     # a folder that is no layer
    ]
    failed = 0
    for path, text, expected in cases:
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            for folder in ("platform", "progress", "combat", "enemies", "app"):
                os.makedirs(os.path.join(src, folder))
            os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
            with open(os.path.join(src, path), "w") as f:
                f.write(text)
            layer_file = os.path.join(tmp, "layers.txt")
            with open(layer_file, "w") as f:
                f.write(layers)
            faults = check(read_layers(layer_file), src)
            if len(faults) != expected:
                failed += 1
                print(f"self-test: {path} with {text.strip()!r}: {len(faults)} faults, expected {expected}: {faults}")
    print("self-test: " + ("failed" if failed else "every case as expected"))
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 3:
        print(__doc__.strip())
        return 2
    faults = check(read_layers(argv[1]), argv[2])
    for fault in faults:
        print(fault)
    print(f"check-layers: {len(faults)} includes against the order" if faults else "check-layers: every include keeps the order")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
