#!/usr/bin/env python3
"""Benchmark of tarnic and vormelc on large made-up projects.

Builds the programs in Release mode in a build directory of its own, makes
two projects with `mkpro --synthetic` (about 20 MB and a quarter of that, the
same shape: whole rounds of short lists and lists of about 16,000 children),
and times, in each of several runs, `cp` of a program's input file and the
program itself (quiet), both on files already in the page cache. It prints,
as a Markdown section that can go into the README unchanged:

- throughput: the size of the .VRL over the time (tarnic writes it, vormelc
  reads it);
- the time relative to `cp` of the program's input (the .PRO for tarnic, the
  .VRL for vormelc) in the same run;
- peak resident memory of the program (its rusage) relative to the .VRL;
- the time on the full input relative to the time on the quarter;

each the median over the runs, and which targets are met; and the time of
`vormelc --svg` (which also draws every list as SVG and one HTML page) on
the full input against plain vormelc in the same run. MB are 10^6 bytes.

Standard library only: python3 bench/run_bench.py [--runs N] [--keep-files] [--verbose]
"""

import argparse
import datetime
import os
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

MIN_THROUGHPUT = 200.0  # MB/s of .VRL, each program
MAX_MEMORY_RATIO = 2.0  # peak resident memory over .VRL size, each program
MAX_TIME_RATIO = 4.4  # time on the full input over the time on the quarter
MAX_SVG_RATIO = 2.0  # vormelc --svg over vormelc, on the full input

PROGRAMS = ("tarnic", "vormelc")
SVG = "vormelc --svg"  # the key of its series, timed on the full input only


class BenchError(Exception):
    pass


@dataclass
class Sample:
    seconds: float
    peak_bytes: int


@dataclass
class Series:
    """The runs of one program on one input, each with its cp of the input."""

    program: str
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
    vormelc compiles a copy of the .VRL in another, and each directory has
    a file that cp overwrites."""

    def __init__(self, root, build_dir, name, size):
        self.build_dir = build_dir
        self.name = name
        self.size = size
        self.tarnic_dir = root / name / "tarnic"
        self.vormelc_dir = root / name / "vormelc"
        self.pro = self.tarnic_dir / f"{name.upper()}.PRO"
        self.vrl = self.vormelc_dir / f"{name.upper()}.VRL"

    def program(self, name):
        return str(self.build_dir / name)

    def prepare(self):
        """Makes the project and the .VRL; every program and file is run or
        read once here, so that the timed runs find them in the cache."""
        for directory in (self.tarnic_dir, self.vormelc_dir):
            shutil.rmtree(directory, ignore_errors=True)
            directory.mkdir(parents=True)
        run([self.program("mkpro"), "--synthetic", str(self.size), self.pro.name], self.tarnic_dir)
        self.run_program("tarnic")
        shutil.copyfile(self.pro.with_suffix(".VRL"), self.vrl)
        self.run_program("vormelc")
        for program in PROGRAMS:
            self.run_cp(program)

    def input_of(self, program):
        return self.pro if program == "tarnic" else self.vrl

    def run_program(self, program, switches=()):
        source = self.input_of(program)
        return run([self.program(program), "/q", *switches, source.name], source.parent)

    def run_cp(self, program):
        source = self.input_of(program)
        return run(["cp", source.name, "COPY" + source.suffix], source.parent)

    def series(self, program):
        return Series(program, self.name, self.input_of(program).stat().st_size,
                      self.vrl.stat().st_size)


def measure(workspaces, runs, verbose):
    """Median material: in each run, every program on every input in turn,
    cp of the program's input right before the program. The files written
    by earlier runs are flushed before each pair, so that their write-back
    does not fall into the time of the next one."""
    series = {(w.name, p): w.series(p) for w in workspaces for p in PROGRAMS}
    full = next(w for w in workspaces if w.name == FULL)
    series[SVG] = full.series("vormelc")
    for number in range(1, runs + 1):
        for program in PROGRAMS:
            for workspace in workspaces:
                entry = series[(workspace.name, program)]
                os.sync()
                entry.cp_samples.append(workspace.run_cp(program))
                entry.program_samples.append(workspace.run_program(program))
                if verbose:
                    print(f"run {number}: {program} {workspace.name}: {entry.program_samples[-1].seconds:.3f} s, "
                          f"cp {entry.cp_samples[-1].seconds:.3f} s", file=sys.stderr)
        os.sync()
        series[SVG].program_samples.append(full.run_program("vormelc", ["--svg"]))
        if verbose:
            print(f"run {number}: vormelc --svg {FULL}: {series[SVG].program_samples[-1].seconds:.3f} s",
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
    lines = []
    today = datetime.date.today().isoformat()
    lines.append(f"Taken {today} on {machine_text(build_dir)}; revision {revision_text()}; "
                 f"load average {load:.2f} at the start.")
    lines.append("")
    lines.append("Inputs: `mkpro --synthetic " + "` and `".join(str(s) for _, s in INPUTS)
                 + f"`. Median of {runs} runs; MB = 10^6 bytes; throughput is .VRL MB per second; "
                 "`cp` copies the program's input file in the same run.")
    lines.append("")
    lines.append("| program | input | reads | .VRL | time | MB/s | time / cp | peak memory | memory / .VRL |")
    lines.append("|---|---|---:|---:|---:|---:|---:|---:|---:|")
    for program in PROGRAMS:
        for name, _ in INPUTS:
            entry = series[(name, program)]
            kind = ".PRO" if program == "tarnic" else ".VRL"
            lines.append(
                f"| {program} | {name} | {entry.input_bytes / MB:.1f} MB {kind} | {entry.vrl_bytes / MB:.1f} MB "
                f"| {entry.seconds():.3f} s | {entry.throughput():.0f} | {entry.cp_ratio():.1f} "
                f"| {entry.peak_bytes() / MB:.0f} MB | {entry.memory_ratio():.2f} |")
    lines.append("")

    throughput, memory, scaling = [], [], []
    for program in PROGRAMS:
        full, quarter = series[(FULL, program)], series[(QUARTER, program)]
        speed = full.throughput()
        throughput.append(f"{speed:.0f} MB/s, {verdict(speed >= MIN_THROUGHPUT)}")
        memory_ratio = max(full.memory_ratio(), quarter.memory_ratio())
        memory.append(f"{memory_ratio:.2f}, {verdict(memory_ratio <= MAX_MEMORY_RATIO)}")
        time_ratio = full.seconds() / quarter.seconds()
        size_ratio = full.vrl_bytes / quarter.vrl_bytes
        scaling.append(f"{time_ratio:.2f} for {size_ratio:.2f} × the input, "
                       f"{verdict(time_ratio <= MAX_TIME_RATIO)}")
    lines.append("| target | " + " | ".join(PROGRAMS) + " |")
    lines.append("|---|" + "---|" * len(PROGRAMS))
    lines.append(f"| throughput on the full input ≥ {MIN_THROUGHPUT:.0f} MB/s | " + " | ".join(throughput) + " |")
    lines.append(f"| peak memory ≤ {MAX_MEMORY_RATIO:.0f} × .VRL (the larger of both inputs) | "
                 + " | ".join(memory) + " |")
    lines.append(f"| time full / quarter ≤ {MAX_TIME_RATIO} | " + " | ".join(scaling) + " |")
    lines.append("")
    plain, svg = series[(FULL, "vormelc")], series[SVG]
    svg_ratio = statistics.median(s.seconds / p.seconds for s, p in zip(svg.program_samples, plain.program_samples))
    lines.append(f"`vormelc --svg` on the full input: {svg.seconds():.3f} s, {svg_ratio:.2f} × the time of "
                 f"`vormelc` in the same run (target ≤ {MAX_SVG_RATIO:.0f} ×: {verdict(svg_ratio <= MAX_SVG_RATIO)}).")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=9, help="timed runs of each program (default 9)")
    parser.add_argument("--build-dir", type=Path, default=REPO / "build-bench",
                        help="the Release build directory (default build-bench)")
    parser.add_argument("--keep-files", action="store_true",
                        help="keep the generated files in BUILD_DIR/bench-data")
    parser.add_argument("--verbose", action="store_true", help="show every timed run on standard error")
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
    except BenchError as error:
        print("bench:", error, file=sys.stderr)
        return 1
    finally:
        if not arguments.keep_files:
            shutil.rmtree(data_dir, ignore_errors=True)
    print(report(series, arguments.runs, build_dir, load))
    return 0


if __name__ == "__main__":
    sys.exit(main())
