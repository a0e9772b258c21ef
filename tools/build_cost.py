#!/usr/bin/env python3
"""Where a build's time went, from a Ninja build folder's .ninja_log.

    tools/build_cost.py BUILD_DIR [--top N] [--cpu FILE] [--kind KIND]

Prints the steps' seconds by kind (compiles of rooms, hot rooms, test programs, the asset
tool's copies, precompiled headers, moc's collections, generated sources; moc, rcc, QML type
registration; archives, links), by target, and the N costliest steps (default 30). A step's
seconds are its wall time in .ninja_log: with no more jobs than free cores that is about its
CPU time, but for the links (lld runs threads) and the moc steps (AUTOMOC runs several moc at
once). Only the latest run of each output counts, so a cold build's folder shows that build,
and only outputs the folder's build.ninja still names (a step the build no longer has is left
out, whenever it ran).

--cpu FILE reads the compiler's and linker's own CPU time instead, from lines
"<user s> <system s> <output>" that a launcher wrote for each command, for example
    cmake ... -DSQ_CCACHE=/path/cpu-launcher -DCMAKE_CXX_LINKER_LAUNCHER=/path/cpu-launcher
with a launcher that runs
    /usr/bin/time -a -o "$LOG" -f "%U %S $out" "$@"    ($out: the argument after -o).
Steps without such a line keep their wall time.
--kind KIND lists the steps of the kinds whose names start so ("" for every step) instead of the
tables.
"""
import argparse
import collections
import json
import os
import re
import shlex
import signal
import sys


def read_ninja_log(build_dir):
    """{output: seconds} of the latest run of each output, and the steps' outputs."""
    latest = {}
    with open(os.path.join(build_dir, ".ninja_log"), encoding="utf-8", errors="replace") as log:
        for line in log:
            if line.startswith("#"):
                continue
            fields = line.rstrip("\n").split("\t")
            if len(fields) < 5:
                continue
            start, end, _, output, command_hash = fields[:5]
            latest[output] = (int(start), int(end), command_hash)
    # One step may write several outputs: they share its times and command hash.
    steps = collections.defaultdict(list)
    for output, key in latest.items():
        steps[key].append(output)
    return [((key[1] - key[0]) / 1000.0, sorted(outputs)) for key, outputs in steps.items()]


def read_build_statements(build_dir):
    """{output: (rule, description)} from build.ninja."""
    by_output = {}
    current = []
    rule = ""
    with open(os.path.join(build_dir, "build.ninja"), encoding="utf-8", errors="replace") as ninja:
        for line in ninja:
            if line.startswith("build "):
                head = line[len("build "):].split(": ", 1)
                if len(head) < 2:
                    current = []
                    continue
                outputs = head[0].replace(" | ", " ").split()
                rule = head[1].split()[0] if head[1].split() else ""
                current = [o.replace("${cmake_ninja_workdir}", "") for o in outputs]
                for output in current:
                    by_output[output] = (rule, "")
            elif line.startswith("  DESC = ") and current:
                desc = line[len("  DESC = "):].strip()
                for output in current:
                    by_output[output] = (rule, desc)
            elif not line.startswith("  "):
                current = []
    return by_output


def read_compile_flags(build_dir):
    """{object: (optimisation level, sanitized)} from compile_commands.json."""
    flags = {}
    path = os.path.join(build_dir, "compile_commands.json")
    if not os.path.exists(path):
        return flags
    with open(path, encoding="utf-8") as commands:
        for entry in json.load(commands):
            args = shlex.split(entry["command"])
            level = "?"
            output = None
            for i, arg in enumerate(args):
                if re.fullmatch(r"-O[0-3sgz]?", arg):
                    level = arg
                elif arg == "-o" and i + 1 < len(args):
                    output = args[i + 1]
            if output:
                flags[output] = (level, any(a.startswith("-fsanitize=") for a in args))
    return flags


def read_cpu(path):
    cpu = {}
    with open(path, encoding="utf-8", errors="replace") as lines:
        for line in lines:
            parts = line.split(None, 2)
            if len(parts) == 3:
                try:
                    cpu[parts[2].strip()] = float(parts[0]) + float(parts[1])
                except ValueError:
                    pass
    return cpu


TARGET_OF_RULE = re.compile(r"^CXX_(?:COMPILER|EXECUTABLE_LINKER|SHARED_LIBRARY_LINKER|STATIC_LIBRARY_LINKER)__(.+)_unscanned_[A-Za-z]+$|"
                            r"^CXX_(?:COMPILER|EXECUTABLE_LINKER|SHARED_LIBRARY_LINKER|STATIC_LIBRARY_LINKER)__(.+)_[A-Za-z]+$")
TARGET_OF_DESC = re.compile(r" for (?:target )?([A-Za-z0-9_]+)")


def is_test_target(target):
    return target.startswith("tst_") or target.startswith("sq_pch_test") or target in (
        "fuzz_replay", "sq_grouped_test_main", "sq_quick_test_main") or target.startswith("bench_")


def classify(output, rule, desc, flags):
    """(kind, target) of the step that wrote <output>."""
    match = TARGET_OF_RULE.match(rule)
    target = (match.group(1) or match.group(2)) if match else ""
    if not target:
        found = TARGET_OF_DESC.search(desc)
        target = found.group(1) if found else ""
    name = os.path.basename(output)
    if rule.startswith("CXX_COMPILER") or rule.startswith("C_COMPILER"):
        if output.endswith(".pch"):
            return "compile: precompiled headers", target
        if "_autogen/" in output:
            return "compile: moc collections", target
        if "/.rcc/" in output:
            return "compile: resources (rcc)", target
        if re.search(r"(plugin|plugin_init|_qmltyperegistrations)\.cpp\.o$", name):
            return "compile: QML plugins, type registration", target
        level, sanitized = flags.get(output, ("?", True))
        if not sanitized:
            return "compile: unsanitized (asset tool %s)" % level, target
        if is_test_target(target):
            return "compile: test programs", target
        return "compile: rooms %s" % level, target
    if "STATIC_LIBRARY_LINKER" in rule:
        return "archives", target
    if "LINKER" in rule:
        return "links", target
    if desc.startswith("Automatic MOC"):
        return "moc (AUTOMOC)", target
    if "moc --collect-json" in desc or "AUTOMOC file extraction" in desc:
        return "moc metatypes", target
    if desc.startswith("Running rcc") or desc.startswith("Automatic RCC"):
        return "rcc", target
    if "QML type registration" in desc:
        return "qmltyperegistrar", target
    if "qmlimportscanner" in desc:
        return "qmlimportscanner", target
    if "qmlcache" in output or "qmlcachegen" in desc:
        return "qmlcachegen", target
    if desc.startswith("Generating") or desc.startswith("Copying"):
        return "generate, copy", target
    return "other", target


def main():
    # A reader that stops early (head) ends the listing quietly.
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)
    parser = argparse.ArgumentParser(description="Where a Ninja build's time went, by kind, target and step.")
    parser.add_argument("build_dir")
    parser.add_argument("--top", type=int, default=30)
    parser.add_argument("--cpu", help="per-command CPU seconds: lines '<user> <sys> <output>'")
    parser.add_argument("--kind", help="list every step of this kind (a prefix of its name)")
    args = parser.parse_args()

    statements = read_build_statements(args.build_dir)
    flags = read_compile_flags(args.build_dir)
    cpu = read_cpu(args.cpu) if args.cpu else {}
    rows = []
    for seconds, outputs in read_ninja_log(args.build_dir):
        # A step is named after its first output ninja knows a rule for.
        known = [o for o in outputs if o in statements]
        if not known:
            continue
        output = known[0]
        rule, desc = statements.get(output, ("", ""))
        kind, target = classify(output, rule, desc, flags)
        measured = [cpu[o] for o in outputs if o in cpu]
        rows.append((measured[0] if measured else seconds, kind, target, output))

    total = sum(r[0] for r in rows)
    unit = "CPU s" if cpu else "step s"
    if args.kind is not None:
        for seconds, kind, target, output in sorted(rows, reverse=True):
            if kind.startswith(args.kind):
                print("%8.1f  %-28s %s" % (seconds, target, output))
        return 0

    def table(title, key, limit=None):
        sums = collections.defaultdict(float)
        counts = collections.Counter()
        for row in rows:
            sums[key(row)] += row[0]
            counts[key(row)] += 1
        print("\n%s (%s, share, steps)" % (title, unit))
        for name, seconds in sorted(sums.items(), key=lambda kv: -kv[1])[:limit]:
            print("%9.1f %5.1f %%  %5d  %s" % (seconds, 100.0 * seconds / total if total else 0, counts[name], name))

    print("%d steps, %.0f %s" % (len(rows), total, unit))
    table("By kind", lambda r: r[1])
    table("By target, top %d" % args.top, lambda r: r[2] or "(none)", args.top)
    print("\nThe %d costliest steps (%s)" % (args.top, unit))
    for seconds, kind, target, output in sorted(rows, reverse=True)[:args.top]:
        print("%9.1f  %-30s %s" % (seconds, kind, output))
    return 0


if __name__ == "__main__":
    sys.exit(main())
