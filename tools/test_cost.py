#!/usr/bin/env python3
"""Where the tests' CPU time goes: each ctest test of a build folder run on its own, timed.

    tools/test_cost.py BUILD_DIR [--jobs N] [-R REGEX] [-L LABEL] [--env KEY=VALUE]... [--out FILE]
                       [--top N] [--logs DIR]
    tools/test_cost.py --read FILE [--top N]
    tools/test_cost.py --compare BEFORE AFTER [--top N]

Runs every test that `ctest --show-only=json-v1` lists (or those whose names match REGEX) with
its command, environment and working folder as ctest would (-L: only those ctest's -L picks), N at a time (default 4), and takes
each one's user and system CPU seconds, wall time and peak memory from the kernel (wait4). The
fixture set-up tests run first. Prints the CPU by kind (Qt Quick runners, C++ test programs,
the start-up test, fuzz passes), by program (a grouped program's tests summed), and the N
costliest tests (default 20). --out writes one line per test (tab-separated: name, kind,
program, user, system, wall, peak KiB, exit status), which --read prints again and --compare
sets beside another run's (an A/B of one change: run both trees alternately, same jobs).
--env sets a variable for every test over the test's own (e.g. a variant of ASAN_OPTIONS).
The caller's environment is passed on (scripts/test's exports: QT_QPA_PLATFORM, SQ_TEST_MODE,
the symbolizer); run it under `taskset` as scripts/test would be. A test's own output goes to
DIR/<name>.log with --logs, else nowhere; a failing test is marked in the tables.
"""
import argparse
import collections
import json
import os
import re
import signal
import subprocess
import sys
import threading
import time

KINDS = ["Qt Quick runners", "C++ test programs", "start-up test", "fuzz passes"]
STARTUP_TEST = "tst_app_startup"


def kind_of(name, labels):
    if name == STARTUP_TEST:
        return KINDS[2]
    if "qml" in labels:
        return KINDS[0]
    if "fuzz" in labels:
        return KINDS[3]
    return KINDS[1]


def list_tests(build_dir, regex, overrides, labels=""):
    select = []
    if labels:
        select = ["-L", labels]
    out = subprocess.run(["ctest", "--test-dir", build_dir, "--show-only=json-v1"] + select,
                         check=True, capture_output=True, text=True).stdout
    tests = []
    for test in json.loads(out)["tests"]:
        if "command" not in test:
            continue
        props = {p["name"]: p["value"] for p in test.get("properties", [])}
        name = test["name"]
        if regex and not re.search(regex, name) and "FIXTURES_SETUP" not in props:
            continue
        env = dict(os.environ)
        for pair in props.get("ENVIRONMENT", []):
            key, _, value = pair.partition("=")
            env[key] = value
        env.update(overrides)
        tests.append({
            "name": name,
            "command": test["command"],
            "cwd": props.get("WORKING_DIRECTORY", build_dir),
            "env": env,
            "timeout": float(props.get("TIMEOUT", 1500)),
            "cost": float(props.get("COST", 0)),
            "setup": "FIXTURES_SETUP" in props,
            "kind": kind_of(name, props.get("LABELS", [])),
            "program": os.path.basename(test["command"][0]),
        })
    return tests


def run_one(test, logs):
    """(user, system, wall, peak KiB, status) of one run; status is the exit code, or
    -signal, or "timeout"."""
    out = subprocess.DEVNULL
    if logs:
        out = open(os.path.join(logs, test["name"] + ".log"), "wb")
    start = time.monotonic()
    proc = subprocess.Popen(test["command"], cwd=test["cwd"], env=test["env"], stdout=out,
                            stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                            start_new_session=True)
    timed_out = []

    def stop():
        timed_out.append(True)
        try:
            os.killpg(proc.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass

    timer = threading.Timer(test["timeout"], stop)
    timer.start()
    # wait4 gives the CPU of the test and of every child it waited for.
    _, status, usage = os.wait4(proc.pid, 0)
    timer.cancel()
    proc.returncode = os.waitstatus_to_exitcode(status)
    wall = time.monotonic() - start
    if logs:
        out.close()
    result = "timeout" if timed_out else str(proc.returncode)
    return usage.ru_utime, usage.ru_stime, wall, usage.ru_maxrss, result


def run_all(tests, jobs, logs):
    rows = []
    lock = threading.Lock()
    setups = [t for t in tests if t["setup"]]
    # The costliest first, as ctest orders them, so that none starts last and runs on alone.
    queue = sorted((t for t in tests if not t["setup"]), key=lambda t: -t["cost"])
    done = [0]

    def record(test, measured):
        with lock:
            rows.append((test["name"], test["kind"], test["program"]) + measured)
            done[0] += 1
            user, system, wall, _, status = measured
            mark = "" if status == "0" else f"  [{status}]"
            print(f"{done[0]:4}/{len(tests)} {test['name']:<44} {user + system:8.1f} CPU-s"
                  f" {wall:7.1f} s{mark}", file=sys.stderr, flush=True)

    for test in setups:
        record(test, run_one(test, logs))

    def worker():
        while True:
            with lock:
                if not queue:
                    return
                test = queue.pop(0)
            record(test, run_one(test, logs))

    threads = [threading.Thread(target=worker) for _ in range(jobs)]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return rows


def write_rows(path, rows):
    with open(path, "w", encoding="utf-8") as out:
        for name, kind, program, user, system, wall, peak, status in rows:
            out.write(f"{name}\t{kind}\t{program}\t{user:.2f}\t{system:.2f}\t{wall:.2f}\t{peak}\t{status}\n")


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as src:
        for line in src:
            if line.startswith("#") or not line.strip():
                continue
            name, kind, program, user, system, wall, peak, status = line.rstrip("\n").split("\t")
            rows.append((name, kind, program, float(user), float(system), float(wall), int(peak), status))
    return rows


def print_tables(rows, top):
    total_user = sum(r[3] for r in rows)
    total_sys = sum(r[4] for r in rows)
    print(f"all {len(rows)} tests: {total_user:.0f} s user + {total_sys:.0f} s system"
          f" = {total_user + total_sys:.0f} CPU-s; wall summed {sum(r[5] for r in rows):.0f} s")
    failed = [r[0] for r in rows if r[7] != "0"]
    if failed:
        print(f"not passed ({len(failed)}): {' '.join(sorted(failed))}")
    print()
    by_kind = collections.defaultdict(lambda: [0, 0.0, 0.0, 0.0])
    for r in rows:
        entry = by_kind[r[1]]
        entry[0] += 1
        entry[1] += r[3]
        entry[2] += r[4]
        entry[3] += r[5]
    print(f"{'kind':<22} {'tests':>5} {'user':>8} {'system':>7} {'CPU-s':>8} {'share':>6} {'wall':>8}")
    for kind in KINDS + sorted(set(by_kind) - set(KINDS)):
        if kind not in by_kind:
            continue
        n, user, system, wall = by_kind[kind]
        share = 100.0 * (user + system) / max(total_user + total_sys, 1e-9)
        print(f"{kind:<22} {n:>5} {user:>8.0f} {system:>7.0f} {user + system:>8.0f} {share:>5.1f}% {wall:>8.0f}")
    print()
    by_program = collections.defaultdict(lambda: [0, 0.0, 0.0])
    for r in rows:
        entry = by_program[r[2]]
        entry[0] += 1
        entry[1] += r[3] + r[4]
        entry[2] += r[5]
    print(f"the {top} costliest programs (a grouped program's tests summed)")
    print(f"{'program':<44} {'tests':>5} {'CPU-s':>8} {'wall':>8}")
    for program, (n, cpu, wall) in sorted(by_program.items(), key=lambda kv: -kv[1][1])[:top]:
        print(f"{program:<44} {n:>5} {cpu:>8.1f} {wall:>8.1f}")
    print()
    print(f"the {top} costliest tests")
    print(f"{'test':<44} {'kind':<18} {'user':>7} {'system':>7} {'CPU-s':>8} {'wall':>7} {'peak MiB':>8}")
    for r in sorted(rows, key=lambda r: -(r[3] + r[4]))[:top]:
        mark = "" if r[7] == "0" else f"  [{r[7]}]"
        print(f"{r[0]:<44} {r[1]:<18} {r[3]:>7.1f} {r[4]:>7.1f} {r[3] + r[4]:>8.1f} {r[5]:>7.1f}"
              f" {r[6] / 1024:>8.0f}{mark}")


def print_comparison(before, after, top):
    a = {r[0]: r for r in before}
    b = {r[0]: r for r in after}
    common = sorted(set(a) & set(b))
    cpu = lambda r: r[3] + r[4]
    only = (set(a) ^ set(b))
    if only:
        print(f"in one run only (left out below): {' '.join(sorted(only))}")
    print(f"{'kind':<22} {'tests':>5} {'before':>8} {'after':>8} {'change':>7}")
    kinds = KINDS + sorted({a[n][1] for n in common} - set(KINDS))
    for kind in kinds + ["all"]:
        names = [n for n in common if kind == "all" or a[n][1] == kind]
        if not names:
            continue
        x = sum(cpu(a[n]) for n in names)
        y = sum(cpu(b[n]) for n in names)
        print(f"{kind:<22} {len(names):>5} {x:>8.0f} {y:>8.0f} {100.0 * (y - x) / max(x, 1e-9):>+6.1f}%")
    xw = sum(a[n][5] for n in common)
    yw = sum(b[n][5] for n in common)
    print(f"{'(wall summed)':<22} {len(common):>5} {xw:>8.0f} {yw:>8.0f} {100.0 * (yw - xw) / max(xw, 1e-9):>+6.1f}%")
    print()
    print(f"the {top} largest changes of a test's CPU-s")
    for n in sorted(common, key=lambda n: -abs(cpu(b[n]) - cpu(a[n])))[:top]:
        print(f"{n:<44} {cpu(a[n]):>8.1f} {cpu(b[n]):>8.1f} {cpu(b[n]) - cpu(a[n]):>+8.1f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", nargs="?")
    parser.add_argument("--jobs", "-j", type=int, default=4)
    parser.add_argument("-R", dest="regex", default="")
    parser.add_argument("-L", dest="labels", default="")
    parser.add_argument("--env", action="append", default=[], metavar="KEY=VALUE")
    parser.add_argument("--out")
    parser.add_argument("--logs")
    parser.add_argument("--top", type=int, default=20)
    parser.add_argument("--read")
    parser.add_argument("--compare", nargs=2, metavar=("BEFORE", "AFTER"))
    args = parser.parse_args()
    if args.compare:
        print_comparison(read_rows(args.compare[0]), read_rows(args.compare[1]), args.top)
        return 0
    if args.read:
        print_tables(read_rows(args.read), args.top)
        return 0
    if not args.build_dir:
        parser.error("a build folder, --read or --compare is needed")
    if args.logs:
        os.makedirs(args.logs, exist_ok=True)
    overrides = dict(pair.partition("=")[::2] for pair in args.env)
    tests = list_tests(os.path.abspath(args.build_dir), args.regex, overrides, args.labels)
    load = os.getloadavg()[0]
    start = time.monotonic()
    rows = run_all(tests, args.jobs, args.logs)
    print(f"{len(rows)} tests, {args.jobs} at a time, {time.monotonic() - start:.0f} s;"
          f" load {load:.1f} at the start, {os.getloadavg()[0]:.1f} at the end")
    if args.out:
        write_rows(args.out, rows)
    print_tables(rows, args.top)
    return 0


if __name__ == "__main__":
    sys.exit(main())
