"""What the Python benchmarks of zopGen share: their start (the command line, the zopGen
they run, the measure helper they run it through), the scripts and inputs they write, and
the timed runs with their medians and growth.

A benchmark imports it from the folder above its own:

    sys.path.insert(0, str(Path(__file__).resolve().parent.parent))
    import zop_bench as zb
"""
import argparse
import filecmp
import os
import random
import shutil
import statistics
import subprocess
import sys
from pathlib import Path

BENCH = Path(__file__).resolve().parent
ROOT = BENCH.parent
# Runs a program and writes its exit code, wall time and peak resident memory.
MEASURE_SOURCE = BENCH / 'gen' / 'measure.cpp'
# Renders a jinja2 template with records; the peer of bench/gen and bench/macro.
JINJA_DRIVER = BENCH / 'gen' / 'jinja_driver.py'
# zopGen's time and peak memory may grow by this much from N to 4N.
GROWTH_LIMIT = 4.5

SCRIPT_HEADER = '$BEGIN ZOP VERSION="1.0.0"$\n'
SCRIPT_FOOTER = '$END ZOP VERSION="1.0.0"$\n'


def notice(tag, text):
    print(f'{tag}: notice: {text}', file=sys.stderr)


# ---- start ---------------------------------------------------------------------------

def arguments(description, runs, zopgen_optional=False):
    """The options every benchmark takes: ZOPGEN, --runs and --build-dir."""
    parser = argparse.ArgumentParser(description=description)
    if zopgen_optional:
        parser.add_argument('zopgen', nargs='?', help='the zopGen executable')
    else:
        parser.add_argument('zopgen', help='the zopGen executable')
    parser.add_argument('--runs', type=int, default=runs, help='timed runs per case and size')
    parser.add_argument('--build-dir', type=Path, default=ROOT / 'build' / 'genbench',
                        help='where the helper programs are built')
    return parser


def scenario_option(parser):
    """--only, for a benchmark of several scenarios."""
    parser.add_argument('--only', help='comma-separated scenarios to run (default: all)')


def zopgen_executable(tag, path):
    """path made absolute; exits with 2 when it is no executable."""
    zopgen = os.path.abspath(path)
    if not os.access(zopgen, os.X_OK):
        print(f'{tag}: {zopgen} is no executable', file=sys.stderr)
        sys.exit(2)
    return zopgen


def build(tag, build_dir, source, libraries=()):
    """Compiles source into build_dir unless it is up to date; gives the program or None."""
    exe = build_dir / Path(source).stem
    if exe.exists() and exe.stat().st_mtime >= source.stat().st_mtime:
        return exe
    compiler = shutil.which('g++')
    if not compiler:
        notice(tag, f'g++ is missing; cannot build {source.name}')
        return None
    build_dir.mkdir(parents=True, exist_ok=True)
    built = subprocess.run([compiler, '-O2', '-std=c++17', str(source), '-o', str(exe),
                            *libraries], capture_output=True, text=True)
    if built.returncode != 0:
        notice(tag, f'cannot build {source.name}:\n{built.stderr[:1500]}')
        return None
    return exe


def measure_helper(tag, build_dir):
    """The measure helper built in build_dir; exits with 1 when it cannot be built."""
    measure = build(tag, build_dir.resolve(), MEASURE_SOURCE)
    if not measure:
        print(f'{tag}: without the measure helper nothing is measured', file=sys.stderr)
        sys.exit(1)
    return measure


def start(tag, description, runs, options=None):
    """The start of a benchmark of a given zopGen: standard output line by line, the
    command line read (options(parser) adds the benchmark's own), zopGen checked and the
    measure helper built. Gives (args, zopgen, measure)."""
    sys.stdout.reconfigure(line_buffering=True)
    parser = arguments(description, runs)
    if options:
        options(parser)
    args = parser.parse_args()
    zopgen = zopgen_executable(tag, args.zopgen)
    return args, zopgen, measure_helper(tag, args.build_dir)


def clean_environment():
    """The environment without zop's own settings, in the regression mode."""
    env = {k: v for k, v in os.environ.items()
           if not k.lower().startswith(('zop_', 'zopgen_'))}
    env['zop_regression_test'] = 'yes'
    return env


def jinja_python():
    """A python3 that imports jinja2, or None."""
    for python in (sys.executable, '/usr/bin/python3'):
        if python and subprocess.run([python, '-c', 'import jinja2'],
                                     capture_output=True).returncode == 0:
            return python
    return None


# ---- scripts and inputs --------------------------------------------------------------

def main_script(name, body, parameters=''):
    """A MAIN script name(parameters) around body, with d declared as its folder."""
    return (SCRIPT_HEADER + f'$BEGIN MAIN {name}({parameters})$\n$d :: ZOP:DIRECTORY$\n' + body
            + f'$END MAIN {name}({parameters})$\n' + SCRIPT_FOOTER)


def write(folder, name, data):
    """Writes data (bytes, or ASCII text) to folder/name, making its folders."""
    path = folder / name
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data if isinstance(data, bytes) else data.encode('ascii'))


def records(n):
    """The first n records of one fixed sequence: unique identifiers, values 0..999999."""
    rng = random.Random(4711)
    letters = 'abcdefghijklmnopqrstuvwxyz'
    for i in range(n):
        stem = ''.join(rng.choice(letters) for _ in range(rng.randint(3, 12)))
        yield f'{stem}_{i}', rng.randrange(1_000_000)


def text_lines(size, line=80):
    """ASCII lines of line characters with their LF, about size bytes, drawn from a pool
    large enough that deflate finds no line within its window."""
    rng = random.Random(4711)
    alphabet = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-_'
    pool = [''.join(rng.choices(alphabet, k=line - 1)) + '\n' for _ in range(4096)]
    return ''.join(rng.choice(pool) for _ in range(size // line)).encode('ascii')


# ---- timed runs ----------------------------------------------------------------------

def spawn(measure, argv, cwd, env, stdout_path, stderr_path, stdin_file=None, stdin_data=None):
    """Runs argv to its end through the measure helper, standard input on stdin_file, on a
    pipe fed with stdin_data, or on /dev/null; gives the exit code, the wall milliseconds,
    the child's peak resident KiB and its page faults."""
    result = Path(cwd) / 'measure.txt'
    with open(stdin_file or os.devnull, 'rb') as stdin, open(stdout_path, 'wb') as stdout, \
            open(stderr_path, 'wb') as stderr:
        source = {'input': stdin_data} if stdin_data is not None else {'stdin': stdin}
        subprocess.run([str(measure), str(result), *argv], cwd=cwd, env=env, stdout=stdout,
                       stderr=stderr, check=True, **source)
    code, ms, kib, faults = result.read_text().split()
    return int(code), float(ms), int(kib), int(faults)


def run_counted(measure, argv, folder, env, stdout_path=None, stdin_file=None, stdin_data=None):
    """One run of argv in folder, its output in stdout_path (else console.txt) and
    errors.txt. Gives (ms, KiB, page faults, failure): failure is None after exit code 0,
    else the exit code and the end of what the run printed."""
    console, errors = stdout_path or folder / 'console.txt', folder / 'errors.txt'
    code, ms, kib, faults = spawn(measure, argv, folder, env, console, errors, stdin_file,
                                  stdin_data)
    if code == 0:
        return ms, kib, faults, None
    said = b''.join(p.read_bytes()[-2000:] for p in (console, errors) if p.exists())
    return ms, kib, faults, f'exit {code}; it printed:\n{said.decode(errors="replace")}'


def run_measured(measure, argv, folder, env, stdout_path=None, stdin_file=None, stdin_data=None):
    """run_counted without the page faults: (ms, KiB, failure)."""
    ms, kib, _, failure = run_counted(measure, argv, folder, env, stdout_path, stdin_file,
                                      stdin_data)
    return ms, kib, failure


def first_difference(path, expected):
    a, b = path.read_bytes(), expected.read_bytes()
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return (f'{len(a)} bytes instead of {len(b)}, first difference at byte {at}: '
            f'{a[at:at + 40]!r} instead of {b[at:at + 40]!r}')


def output_fault(output, expected):
    """What is wrong with the file output next to expected; None when the bytes are the same."""
    if not output.exists():
        return f'wrote no {output.name}'
    if not filecmp.cmp(output, expected, shallow=False):
        return f'{output.name} differs: ' + first_difference(output, expected)
    return None


class Timed:
    """One command a benchmark times: its name and command line, the failure that stopped
    it, and per size its timed runs and their medians."""

    def __init__(self, name, argv):
        self.name, self.argv = name, argv
        self.failure = None
        self.samples = {}  # N -> [(ms, KiB[, page faults])] of the timed runs
        self.ms = {}       # N -> median ms
        self.kib = {}      # N -> median peak KiB
        self.faults = {}   # N -> median page faults, where the runs count them


class FileCase(Timed):
    """A timed command that writes one file, output (on its standard output when
    to_stdout), which must hold the bytes of the file expected."""

    def __init__(self, name, argv, output, expected, to_stdout=False):
        super().__init__(name, argv)
        self.output, self.expected, self.to_stdout = output, expected, to_stdout


def run_file_case(tag, measure, case, folder, env):
    """One run of case in folder; gives (ms, KiB, page faults), or None after recording
    and printing its failure."""
    output = folder / case.output
    output.unlink(missing_ok=True)
    ms, kib, faults, case.failure = run_counted(measure, case.argv, folder, env,
                                                output if case.to_stdout else None)
    case.failure = case.failure or output_fault(output, folder / case.expected)
    if case.failure:
        print(f'{tag}: FAILED: {case.name} in {folder.name}: {case.failure}', file=sys.stderr)
        return None
    return ms, kib, faults


def timed_rounds(cases, n, runs, once):
    """runs + 1 rounds over the cases that have not failed, once(case) giving (ms, KiB),
    or (ms, KiB, page faults), or None after recording a failure; the first round is
    checked, not timed. Then the medians of size n."""
    for round_ in range(runs + 1):
        for case in cases:
            if not case.failure:
                result = once(case)
                if result and round_ > 0:
                    case.samples.setdefault(n, []).append(result)
    for case in cases:
        if not case.failure and n in case.samples:
            case.ms[n] = statistics.median(s[0] for s in case.samples[n])
            case.kib[n] = statistics.median(s[1] for s in case.samples[n])
            if all(len(s) > 2 for s in case.samples[n]):
                case.faults[n] = statistics.median(s[2] for s in case.samples[n])


def growth(case, small, large):
    """case's time and peak memory at size large over those at small, and whether both
    stay within GROWTH_LIMIT."""
    t, m = case.ms[large] / case.ms[small], case.kib[large] / case.kib[small]
    return t, m, t <= GROWTH_LIMIT and m <= GROWTH_LIMIT
