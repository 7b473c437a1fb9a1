#!/usr/bin/env python3
"""Prints a ctest run's JUnit file as a table a person can scan: one row per module, the slowest
tests, each failure with the end of its output, and a closing line "tests: N passed, N failed".
Exits 1 when a test failed or none ran."""
import sys
import xml.etree.ElementTree as ET

OUTPUT_LINES = 40  # of a failed test's output, from its end
SLOWEST = 5


def main(junit, log):
    cases = ET.parse(junit).getroot().iter("testcase")
    modules = {}
    failed, timings = [], []
    for case in cases:
        name = case.get("name", "")
        module = name.split(".", 1)[0]
        row = modules.setdefault(module, {"passed": 0, "failed": 0, "skipped": 0, "time": 0.0})
        seconds = float(case.get("time") or 0.0)
        row["time"] += seconds
        timings.append((seconds, name))
        status = case.get("status", "run")
        if status == "fail" or case.find("failure") is not None:
            row["failed"] += 1
            out = case.findtext("system-out") or ""
            failed.append((name, out.rstrip().splitlines()[-OUTPUT_LINES:]))
        elif status in ("notrun", "disabled") or case.find("skipped") is not None:
            row["skipped"] += 1
        else:
            row["passed"] += 1

    print()
    print(f"{'module':<12}{'passed':>8}{'failed':>8}{'skipped':>9}{'time':>10}")
    for module in sorted(modules):
        r = modules[module]
        print(f"{module:<12}{r['passed']:>8}{r['failed']:>8}{r['skipped']:>9}{r['time']:>9.1f}s")
    timings.sort(reverse=True)
    print("slowest:")
    for seconds, name in timings[:SLOWEST]:
        print(f"  {seconds:6.1f}s  {name}")
    for name, lines in failed:
        print(f"\nFAILED {name}; the end of its output:")
        for line in lines:
            print("    " + line)
    if failed:
        print(f"\nthe whole run's output: {log}")
    total = {k: sum(r[k] for r in modules.values()) for k in ("passed", "failed", "skipped")}
    print(f"tests: {total['passed']} passed, {total['failed']} failed, {total['skipped']} skipped")
    return 1 if failed or total["passed"] == 0 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else "the ctest log"))
