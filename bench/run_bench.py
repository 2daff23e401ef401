#!/usr/bin/env python3
"""Benchmark of tarnic and vormelc on large made-up projects.

Builds the programs in Release mode in a build directory of its own, makes
two projects with `mkpro --synthetic` (about 20 MB and a quarter of that, the
same shape: whole rounds of short lists and lists of about 16,000 children),
and times, in each of several runs, `cp` of the .VRL and the program itself
(quiet), both on files already in the page cache. vormelc runs on the .VRL
that tarnic wrote (canonical) and on a variant of it that reads as the same
tree (LF line ends, comments, other spacing, keywords in capitals). For each
it reports:

- throughput: the size of the .VRL over the time (tarnic writes it, vormelc
  reads it);
- the time relative to `cp` of the same .VRL in the same run;
- peak resident memory of the program (its rusage) relative to the .VRL;
- the time on the full input relative to the time on the quarter;

each the median over the runs, and which targets are met; the time of
`vormelc --svg` (which also draws every list as SVG and one HTML page) and
`vormelc --structured` (goto-free Pascal) on the full input against plain
vormelc in the same run; and the time and peak
memory of `tarnic --to-pro` (the way back, .VRL to .PRO) on the full input
against tarnic in the same run, whose .PRO must be the one mkpro made. MB
are 10^6 bytes.
The report goes to standard output and into the README's performance
section, between its bench markers, with the revision and the machine. The
exit code is 1 when a target is missed, 2 when the benchmark cannot run.

Standard library only: python3 bench/run_bench.py [--runs N] [--keep-files] [--verbose] [--no-readme]
"""

import argparse
import datetime
import filecmp
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from dataclasses import dataclass, field
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
MB = 1_000_000

# The inputs: a name and the size asked of mkpro. Both sizes are whole rounds
# of the synthetic project, so the quarter has the shape of the full input.
INPUTS = (("full", 20_000_000), ("quarter", 5_000_000))
FULL, QUARTER = (name for name, _ in INPUTS)

README = REPO / "README.md"
README_BEGIN = "<!-- bench:begin (written by make bench) -->"
README_END = "<!-- bench:end -->"

# What is timed: a program on one kind of input.
TARNIC = ("tarnic", ".PRO")
VORMELC = ("vormelc", "canonical .VRL")
VORMELC_VARIANT = ("vormelc", "variant .VRL")
SUBJECTS = (TARNIC, VORMELC, VORMELC_VARIANT)

# The targets, per subject: least MB/s, most time relative to cp.
MIN_THROUGHPUT = {TARNIC: 600.0, VORMELC: 400.0, VORMELC_VARIANT: 250.0}
MAX_CP_RATIO = {TARNIC: 3.0, VORMELC: 4.0, VORMELC_VARIANT: None}
MAX_MEMORY_RATIO = 1.5  # peak resident memory over .VRL size
MAX_TIME_RATIO = 4.2  # time on the full input over the time on the quarter
# vormelc with a switch against vormelc without it in the same run, on the
# full canonical input only: the switch and the most time it may take
# relative to the run without it. Each series is keyed by its command.
SWITCH_TARGETS = (("--svg", 2.0), ("--structured", 1.5))
MAX_TO_PRO_RATIO = 1.5  # tarnic --to-pro over tarnic, on the full input
MAX_TO_PRO_MEMORY_RATIO = 1.0  # peak resident memory of tarnic --to-pro over the .VRL it reads
TO_PRO = "tarnic --to-pro"  # the key of its series, timed on the full canonical input only


class BenchError(Exception):
    pass


@dataclass
class Sample:
    seconds: float
    peak_bytes: int


@dataclass
class Series:
    """The runs of one subject on one input size, each with its cp of the .VRL."""

    subject: tuple
    input_name: str
    input_bytes: int  # the file the program reads
    vrl_bytes: int
    program_samples: list = field(default_factory=list)
    cp_samples: list = field(default_factory=list)

    def seconds(self):
        return statistics.median(s.seconds for s in self.program_samples)

    def throughput(self):
        return self.vrl_bytes / MB / self.seconds()

    def cp_ratio(self):
        return statistics.median(
            p.seconds / c.seconds for p, c in zip(self.program_samples, self.cp_samples))

    def peak_bytes(self):
        return statistics.median(s.peak_bytes for s in self.program_samples)

    def memory_ratio(self):
        return self.peak_bytes() / self.vrl_bytes


def run(argv, cwd):
    """Runs a program; its wall time and peak RSS. What it prints is kept
    in a file, to be shown when it fails.

    The peak comes from the child's own rusage (wait4), so other processes
    never count; it is in kilobytes on Linux."""
    with tempfile.TemporaryFile() as output:
        start = time.perf_counter()
        process = subprocess.Popen(argv, cwd=cwd, stdout=output, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.perf_counter() - start
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            output.seek(0)
            text = output.read()[-2000:].decode(errors="replace")
            raise BenchError(f"{' '.join(map(str, argv))} in {cwd} ended with exit code "
                             f"{process.returncode}\n{text}")
    return Sample(seconds, usage.ru_maxrss * 1024)


def variant_lines(canonical_lines):
    """The lines of the .VRL in another spelling of the same tree: no
    indentation, no blanks around "=", keywords in other letter cases, a
    line comment every 64 lines and a block comment before every object
    clause. The synthetic project's values hold no control characters, so
    every CR LF is a line end of the file, and the first " = " of a line
    stands outside its string."""
    for number, line in enumerate(canonical_lines):
        line = line.lstrip(b" ")
        if line.startswith(b"object = ("):
            line = b"/* clause */ OBJECT=("
        elif line.startswith(b"type = "):
            line = b"Type=" + line[len(b"type = "):]
        elif line.startswith(b"attributes = ("):
            line = b"ATTRIBUTES =("
        else:
            line = line.replace(b" = ", b"=", 1)
        if number % 64 == 0:
            yield b"// a line comment"
        yield line


def write_variant(canonical, variant):
    """Writes the variant of the .VRL Canonical with LF line ends, a piece at
    a time, so that this process stays small: the peak memory of a program
    started from it counts what it held when it started the program."""
    def lines():
        rest = b""
        with open(canonical, "rb") as source:
            while piece := source.read(1 << 20):
                *whole, rest = (rest + piece).split(b"\r\n")
                yield from whole
        yield rest
    with open(variant, "wb") as target:
        for line in variant_lines(lines()):
            target.write(line + b"\n")


def build(build_dir):
    steps = (
        ["cmake", "-S", str(REPO), "-B", str(build_dir), "-DCMAKE_BUILD_TYPE=Release",
         "-DBUILD_TESTING=OFF"],
        ["cmake", "--build", str(build_dir), "-j2", "--target", "tarnic", "vormelc", "mkpro"],
    )
    for step in steps:
        result = subprocess.run(step, capture_output=True, text=True)
        if result.returncode != 0:
            raise BenchError(f"{' '.join(step)} failed:\n{result.stdout}{result.stderr}")


class Workspace:
    """The files of one input: tarnic converts NAME.PRO in one directory,
    vormelc compiles a copy of the .VRL in a second and the variant in a
    third; cp copies the .VRL in each."""

    def __init__(self, root, build_dir, name, size):
        self.build_dir = build_dir
        self.name = name
        self.size = size
        self.dirs = {subject: root / name / str(index) for index, subject in enumerate(SUBJECTS)}
        self.dirs[TO_PRO] = root / name / "to-pro"
        self.pro = self.dirs[TARNIC] / f"{name.upper()}.PRO"
        self.vrl = self.dirs[VORMELC] / f"{name.upper()}.VRL"
        self.variant = self.dirs[VORMELC_VARIANT] / f"{name.upper()}.VRL"
        self.to_pro_vrl = self.dirs[TO_PRO] / f"{name.upper()}.VRL"

    def program(self, name):
        return str(self.build_dir / name)

    def prepare(self):
        """Makes the project, the .VRL and its variant; every program and
        file is run or read once here, so that the timed runs find them in
        the cache. Both spellings must give the same .VRC, and the way back
        the .PRO that mkpro made (whose date bytes are zeros)."""
        for directory in self.dirs.values():
            shutil.rmtree(directory, ignore_errors=True)
            directory.mkdir(parents=True)
        run([self.program("mkpro"), "--synthetic", str(self.size), self.pro.name], self.pro.parent)
        self.run_program(TARNIC)
        shutil.copyfile(self.pro.with_suffix(".VRL"), self.vrl)
        write_variant(self.vrl, self.variant)
        shutil.copyfile(self.vrl, self.to_pro_vrl)
        for subject in SUBJECTS:
            self.run_program(subject)
            self.run_cp(subject)
        self.run_to_pro()
        if not filecmp.cmp(self.vrl.with_suffix(".VRC"), self.variant.with_suffix(".VRC"), shallow=False):
            raise BenchError(f"the variant of {self.vrl.name} does not give the same .VRC")
        if not filecmp.cmp(self.pro, self.to_pro_vrl.with_suffix(".PRO"), shallow=False):
            raise BenchError(f"tarnic --to-pro {self.to_pro_vrl.name} does not give {self.pro.name} back")

    def input_of(self, subject):
        return {TARNIC: self.pro, VORMELC: self.vrl, VORMELC_VARIANT: self.variant}[subject]

    def vrl_of(self, subject):
        return self.pro.with_suffix(".VRL") if subject == TARNIC else self.input_of(subject)

    def run_program(self, subject, switches=()):
        source = self.input_of(subject)
        return run([self.program(subject[0]), "/q", *switches, source.name], source.parent)

    def run_to_pro(self):
        return run([self.program("tarnic"), "/q", "--to-pro", "--force", self.to_pro_vrl.name], self.to_pro_vrl.parent)

    def run_cp(self, subject):
        vrl = self.vrl_of(subject)
        return run(["cp", vrl.name, "COPY.VRL"], vrl.parent)

    def series(self, subject):
        return Series(subject, self.name, self.input_of(subject).stat().st_size,
                      self.vrl_of(subject).stat().st_size)


def switch_key(switch):
    return "vormelc " + switch


def measure(workspaces, runs, verbose):
    """Median material: in each run, every program on every input in turn,
    cp of the program's input right before the program. The files written
    by earlier runs are flushed before each pair, so that their write-back
    does not fall into the time of the next one."""
    series = {(w.name, s): w.series(s) for w in workspaces for s in SUBJECTS}
    full = next(w for w in workspaces if w.name == FULL)
    for switch, _ in SWITCH_TARGETS:
        series[switch_key(switch)] = full.series(VORMELC)
    series[TO_PRO] = full.series(VORMELC)  # reads the same .VRL
    for number in range(1, runs + 1):
        for subject in SUBJECTS:
            for workspace in workspaces:
                entry = series[(workspace.name, subject)]
                os.sync()
                entry.cp_samples.append(workspace.run_cp(subject))
                entry.program_samples.append(workspace.run_program(subject))
                if verbose:
                    print(f"run {number}: {' '.join(subject)} {workspace.name}: "
                          f"{entry.program_samples[-1].seconds:.3f} s, cp {entry.cp_samples[-1].seconds:.3f} s",
                          file=sys.stderr)
        for switch, _ in SWITCH_TARGETS:
            os.sync()
            series[switch_key(switch)].program_samples.append(full.run_program(VORMELC, [switch]))
        os.sync()
        series[TO_PRO].program_samples.append(full.run_to_pro())
        if verbose:
            for switch, _ in SWITCH_TARGETS:
                print(f"run {number}: {switch_key(switch)} {FULL}: "
                      f"{series[switch_key(switch)].program_samples[-1].seconds:.3f} s", file=sys.stderr)
            print(f"run {number}: tarnic --to-pro {FULL}: {series[TO_PRO].program_samples[-1].seconds:.3f} s",
                  file=sys.stderr)
    return series


def first_line(path, prefix):
    try:
        with open(path) as file:
            for line in file:
                if line.startswith(prefix):
                    return line
    except OSError:
        pass
    return ""


def machine_text(build_dir):
    cpu = first_line("/proc/cpuinfo", "model name").partition(":")[2].strip() or "unknown CPU"
    memory_kb = first_line("/proc/meminfo", "MemTotal:").split()[1:2]
    memory = f"{int(memory_kb[0]) / 1024 / 1024:.1f} GiB memory" if memory_kb else "memory unknown"
    compiler_path = first_line(build_dir / "CMakeCache.txt", "CMAKE_CXX_COMPILER:").partition("=")[2].strip()
    try:
        compiler = subprocess.run([compiler_path, "--version"], capture_output=True,
                                  text=True).stdout.splitlines()[0]
    except (OSError, IndexError):
        compiler = compiler_path or "unknown compiler"
    return f"{cpu}, {os.cpu_count()} cores, {memory}, {compiler}, CMake Release build"


def revision_text():
    result = subprocess.run(["git", "-C", str(REPO), "describe", "--always", "--dirty"],
                            capture_output=True, text=True)
    return result.stdout.strip() or "unknown"


def verdict(met):
    return "met" if met else "**not met**"


def report(series, runs, build_dir, load):
    """The Markdown report, and whether every target is met."""
    lines = []
    today = datetime.date.today().isoformat()
    lines.append(f"Taken {today} on {machine_text(build_dir)}; revision {revision_text()}; "
                 f"load average {load:.2f} at the start.")
    lines.append("")
    lines.append("Inputs: `mkpro --synthetic " + "` and `".join(str(s) for _, s in INPUTS)
                 + f"`. Median of {runs} runs; MB = 10^6 bytes; throughput is .VRL MB per second; "
                 "`cp` copies the same .VRL in the same run.")
    lines.append("")
    lines.append("| program | reads | input | .VRL | time | MB/s | time / cp | peak memory | memory / .VRL |")
    lines.append("|---|---|---|---:|---:|---:|---:|---:|---:|")
    for subject in SUBJECTS:
        for name, _ in INPUTS:
            entry = series[(name, subject)]
            lines.append(
                f"| {subject[0]} | {subject[1]} | {name} | {entry.vrl_bytes / MB:.1f} MB "
                f"| {entry.seconds():.3f} s | {entry.throughput():.0f} | {entry.cp_ratio():.1f} "
                f"| {entry.peak_bytes() / MB:.0f} MB | {entry.memory_ratio():.2f} |")
    lines.append("")

    all_met = True
    lines.append("| target | " + " | ".join(f"{p} on {kind}" for p, kind in SUBJECTS) + " |")
    lines.append("|---|" + "---|" * len(SUBJECTS))
    rows = {"speed": [], "cp": [], "memory": [], "scaling": []}
    for subject in SUBJECTS:
        full, quarter = series[(FULL, subject)], series[(QUARTER, subject)]
        speed = full.throughput()
        met = speed >= MIN_THROUGHPUT[subject]
        all_met &= met
        rows["speed"].append(f"{speed:.0f} MB/s (≥ {MIN_THROUGHPUT[subject]:.0f}), {verdict(met)}")
        cp_limit = MAX_CP_RATIO[subject]
        if cp_limit is None:
            rows["cp"].append(f"{full.cp_ratio():.1f} (no target)")
        else:
            met = full.cp_ratio() <= cp_limit
            all_met &= met
            rows["cp"].append(f"{full.cp_ratio():.1f} (≤ {cp_limit:.0f}), {verdict(met)}")
        memory_ratio = max(full.memory_ratio(), quarter.memory_ratio())
        met = memory_ratio <= MAX_MEMORY_RATIO
        all_met &= met
        rows["memory"].append(f"{memory_ratio:.2f}, {verdict(met)}")
        time_ratio = full.seconds() / quarter.seconds()
        size_ratio = full.vrl_bytes / quarter.vrl_bytes
        met = time_ratio <= MAX_TIME_RATIO * size_ratio / 4
        all_met &= met
        rows["scaling"].append(f"{time_ratio:.2f} for {size_ratio:.2f} × the input, {verdict(met)}")
    lines.append("| throughput on the full input | " + " | ".join(rows["speed"]) + " |")
    lines.append("| time / cp on the full input | " + " | ".join(rows["cp"]) + " |")
    lines.append(f"| peak memory ≤ {MAX_MEMORY_RATIO} × .VRL (the larger of both inputs) | "
                 + " | ".join(rows["memory"]) + " |")
    lines.append(f"| time full / quarter ≤ {MAX_TIME_RATIO} for 4 × the input | " + " | ".join(rows["scaling"]) + " |")
    lines.append("")
    plain = series[(FULL, VORMELC)]
    for switch, most in SWITCH_TARGETS:
        with_switch = series[switch_key(switch)]
        ratio = statistics.median(
            s.seconds / p.seconds for s, p in zip(with_switch.program_samples, plain.program_samples))
        met = ratio <= most
        all_met &= met
        lines.append(f"`{switch_key(switch)}` on the full input: {with_switch.seconds():.3f} s, {ratio:.2f} × the "
                     f"time of `vormelc` in the same run (target ≤ {most} ×: {verdict(met)}).")
        lines.append("")
    tarnic, to_pro = series[(FULL, TARNIC)], series[TO_PRO]
    to_pro_ratio = statistics.median(
        b.seconds / t.seconds for b, t in zip(to_pro.program_samples, tarnic.program_samples))
    time_met = to_pro_ratio <= MAX_TO_PRO_RATIO
    memory_met = to_pro.memory_ratio() <= MAX_TO_PRO_MEMORY_RATIO
    all_met &= time_met and memory_met
    lines.append(f"`tarnic --to-pro` on the full .VRL: {to_pro.seconds():.3f} s, {to_pro_ratio:.2f} × the time of "
                 f"`tarnic` in the same run (target ≤ {MAX_TO_PRO_RATIO} ×: {verdict(time_met)}); peak memory "
                 f"{to_pro.peak_bytes() / MB:.0f} MB, {to_pro.memory_ratio():.2f} × the .VRL "
                 f"(target ≤ {MAX_TO_PRO_MEMORY_RATIO:.0f} ×: {verdict(memory_met)}).")
    lines.append("")
    lines.append("All targets met." if all_met else "Targets missed: `make bench` fails.")
    return "\n".join(lines), all_met


def write_into_readme(text):
    """Replaces what stands between the README's bench markers."""
    readme = README.read_text(encoding="utf-8")
    pattern = re.compile(re.escape(README_BEGIN) + ".*?" + re.escape(README_END), re.S)
    if not pattern.search(readme):
        raise BenchError(f"{README} has no section between {README_BEGIN} and {README_END}")
    README.write_text(pattern.sub(lambda _: f"{README_BEGIN}\n{text}\n{README_END}", readme), encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9, help="timed runs of each program (default 9)")
    parser.add_argument("--build-dir", type=Path, default=REPO / "build-bench",
                        help="the Release build directory (default build-bench)")
    parser.add_argument("--keep-files", action="store_true",
                        help="keep the generated files in BUILD_DIR/bench-data")
    parser.add_argument("--verbose", action="store_true", help="show every timed run on standard error")
    parser.add_argument("--no-readme", action="store_true", help="print the report only, leave README.md alone")
    arguments = parser.parse_args()
    if arguments.runs < 1:
        parser.error("--runs needs at least 1")
    build_dir = arguments.build_dir.resolve()
    data_dir = build_dir / "bench-data"

    try:
        print("Building tarnic, vormelc and mkpro (Release) in", build_dir, file=sys.stderr)
        build(build_dir)
        load = os.getloadavg()[0]
        workspaces = [Workspace(data_dir, build_dir, name, size) for name, size in INPUTS]
        for workspace in workspaces:
            print(f"Making the {workspace.name} input", file=sys.stderr)
            workspace.prepare()
        print(f"Timing {arguments.runs} runs", file=sys.stderr)
        series = measure(workspaces, arguments.runs, arguments.verbose)
        text, all_met = report(series, arguments.runs, build_dir, load)
        print(text)
        if not arguments.no_readme:
            write_into_readme(text)
    except BenchError as error:
        print("bench:", error, file=sys.stderr)
        return 2
    finally:
        if not arguments.keep_files:
            shutil.rmtree(data_dir, ignore_errors=True)
    return 0 if all_met else 1


if __name__ == "__main__":
    sys.exit(main())
