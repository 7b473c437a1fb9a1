#!/usr/bin/env python3
"""Merges the Google Benchmark JSON files given on the command line into one file (the last
argument): the first file's context, every file's benchmarks, each tagged with its executable."""
import json
import os
import sys


def main(argv):
    if len(argv) < 3:
        print("usage: merge_bench.py IN.json... OUT.json", file=sys.stderr)
        return 2
    *inputs, output = argv[1:]
    merged = {"context": None, "benchmarks": []}
    for path in inputs:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        if merged["context"] is None:
            merged["context"] = data.get("context", {})
        suite = os.path.splitext(os.path.basename(path))[0]
        for b in data.get("benchmarks", []):
            b["suite"] = suite
            merged["benchmarks"].append(b)
    with open(output + ".part", "w", encoding="utf-8") as f:
        json.dump(merged, f, indent=1)
    os.replace(output + ".part", output)
    print(f"{len(merged['benchmarks'])} benchmarks from {len(inputs)} suites in {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
