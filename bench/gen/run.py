#!/usr/bin/env python3
"""Generation speed of zopGen next to jinja2, GNU m4 and ctemplate.

Every tool turns the same N records "name value" into the same C enum header. Each run
is checked byte for byte against the expected text; the table gives the median wall time
of the runs and the peak resident memory of the child process.

Usage: run.py [ZOPGEN] [--peers-only] [--sizes N ...] [--runs R] [--build-dir DIR]

Without ZOPGEN, or with --peers-only, only the peers run. A peer that is not installed
is skipped with a notice. Exits non-zero when a tool fails or writes other bytes, and
when zopGen's time or peak memory grows by more than 4.5x from N to 4N records.
"""
import argparse
import filecmp
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parent.parent
SIZES = (10_000, 40_000, 100_000, 400_000)
RUNS = 5
START_RUNS = 21
GROWTH_LIMIT = 4.5
RSS_REPORT_BYTES = 100_000_000

ZDT = '''$BEGIN ZOP VERSION="1.0.0"$
$TYPE
::Items = ::LIST{ name::IDENTIFIER value::INTEGER }
$
$END ZOP VERSION="1.0.0"$
'''

ZOP = r'''$BEGIN ZOP VERSION="1.0.0"$
$BEGIN MAIN items()$
$d :: ZOP:DIRECTORY$
$::Items :: ZOP:TYPE = d:FILE("Items.zdt")$
$items :: Items = d:FILE("items.txt")$
$out :: STREAM = "enum Items {\n"$
$BEGIN ALL items$
$out += "    $items:name$ = $items:value$,\n"$
$END ALL items$
$out += "};\n"$
$d:FILE("items.h") = out$
$END MAIN items()$
$END ZOP VERSION="1.0.0"$
'''

START_ZOP = '''$BEGIN ZOP VERSION="1.0.0"$
$BEGIN MAIN t()$
$x :: STREAM$
$END MAIN t()$
$END ZOP VERSION="1.0.0"$
'''

JINJA = '''enum Items {
{% for name, value in items %}    {{ name }} = {{ value }},
{% endfor %}};
'''

CTEMPLATE = '''enum Items {
{{#ITEMS}}    {{NAME}} = {{VALUE}},
{{/ITEMS}}};
'''

# Run with -P: the builtins are m4_*, and no record name starts with m4_ or __.
M4_HEAD = '''m4_divert(-1)
m4_define(`ITEM', `    $1 = $2,')
m4_divert(0)m4_dnl
enum Items {
'''


# Shared by the other benchmark scripts, which import this module.
SCRIPT_HEADER = '$BEGIN ZOP VERSION="1.0.0"$\n'
SCRIPT_FOOTER = '$END ZOP VERSION="1.0.0"$\n'


def main_script(name, body, parameters=''):
    """A MAIN script name(parameters) around body, with d declared as its folder."""
    return (SCRIPT_HEADER + f'$BEGIN MAIN {name}({parameters})$\n$d :: ZOP:DIRECTORY$\n' + body
            + f'$END MAIN {name}({parameters})$\n' + SCRIPT_FOOTER)


def text_lines(size, line=80):
    """ASCII lines of line characters with their LF, about size bytes, drawn from a pool
    large enough that deflate finds no line within its window."""
    rng = random.Random(4711)
    alphabet = 'abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 .,;:-_'
    pool = [''.join(rng.choices(alphabet, k=line - 1)) + '\n' for _ in range(4096)]
    return ''.join(rng.choice(pool) for _ in range(size // line)).encode('ascii')


def notice(text):
    print(f'bench/gen: notice: {text}', file=sys.stderr)


def records(n):
    """The first n records of one fixed sequence: unique identifiers, values 0..999999."""
    rng = random.Random(4711)
    letters = 'abcdefghijklmnopqrstuvwxyz'
    for i in range(n):
        stem = ''.join(rng.choice(letters) for _ in range(rng.randint(3, 12)))
        yield f'{stem}_{i}', rng.randrange(1_000_000)


def write_inputs(folder, n):
    folder.mkdir()
    rows = list(records(n))

    def write(name, text):
        (folder / name).write_bytes(text.encode('ascii'))

    write('Items.zdt', ZDT)
    write('items.zop', ZOP)
    write('items.j2', JINJA)
    write('items.tpl', CTEMPLATE)
    write('items.txt', ''.join(f'{name} {value}\n' for name, value in rows))
    write('items.m4', M4_HEAD + ''.join(f'ITEM({name},{value})\n' for name, value in rows)
          + '};\n')
    write('expected.h', 'enum Items {\n'
          + ''.join(f'    {name} = {value},\n' for name, value in rows) + '};\n')


class Tool:
    """One generator: its command line, the file it writes and whether it writes it to
    standard output."""

    def __init__(self, name, argv, output, to_stdout=False):
        self.name, self.argv, self.output, self.to_stdout = name, argv, output, to_stdout
        self.failure = None
        self.samples = {}  # N -> [(ms, KiB)] of the timed runs
        self.ms = {}       # N -> median ms
        self.kib = {}      # N -> median peak KiB


def spawn(measure, argv, cwd, env, stdout_path, stderr_path):
    """Runs argv to its end through the measure helper; gives the exit code, the wall
    milliseconds and the child's peak resident KiB."""
    result = Path(cwd) / 'measure.txt'
    with open(os.devnull, 'rb') as stdin, open(stdout_path, 'wb') as stdout, \
            open(stderr_path, 'wb') as stderr:
        subprocess.run([str(measure), str(result), *argv], cwd=cwd, env=env, stdin=stdin,
                       stdout=stdout, stderr=stderr, check=True)
    code, ms, kib = result.read_text().split()
    return int(code), float(ms), int(kib)


def first_difference(path, expected):
    a, b = path.read_bytes(), expected.read_bytes()
    at = next((i for i, (x, y) in enumerate(zip(a, b)) if x != y), min(len(a), len(b)))
    return (f'{len(a)} bytes instead of {len(b)}, first difference at byte {at}: '
            f'{a[at:at + 40]!r} instead of {b[at:at + 40]!r}')


def run_checked(measure, tool, folder, env):
    """One run of tool in folder; gives (ms, KiB), or None after recording its failure."""
    output = folder / tool.output
    output.unlink(missing_ok=True)
    console = folder / f'{tool.name}.out'
    errors = folder / f'{tool.name}.err'
    code, ms, kib = spawn(measure, tool.argv, folder, env,
                          output if tool.to_stdout else console, errors)
    if code != 0:
        said = b''.join(p.read_bytes()[:2000] for p in (console, errors) if p.exists())
        tool.failure = f'exit {code} in {folder.name}; it printed:\n{said.decode(errors="replace")}'
    elif not output.exists():
        tool.failure = f'wrote no {tool.output} in {folder.name}'
    elif not filecmp.cmp(output, folder / 'expected.h', shallow=False):
        tool.failure = (f'{tool.output} in {folder.name} differs: '
                        + first_difference(output, folder / 'expected.h'))
    if tool.failure:
        print(f'bench/gen: FAILED: {tool.name}: {tool.failure}', file=sys.stderr)
        return None
    return ms, kib


def clean_environment():
    env = {k: v for k, v in os.environ.items()
           if not k.lower().startswith(('zop_', 'zopgen_'))}
    env['zop_regression_test'] = 'yes'
    return env


def jinja_python():
    for python in (sys.executable, '/usr/bin/python3'):
        if python and subprocess.run([python, '-c', 'import jinja2'],
                                     capture_output=True).returncode == 0:
            return python
    return None


def build(build_dir, source, libraries=()):
    """Compiles source into build_dir unless it is up to date; gives the program or None."""
    exe = build_dir / Path(source).stem
    if exe.exists() and exe.stat().st_mtime >= source.stat().st_mtime:
        return exe
    compiler = shutil.which('g++')
    if not compiler:
        notice(f'g++ is missing; cannot build {source.name}')
        return None
    build_dir.mkdir(parents=True, exist_ok=True)
    built = subprocess.run([compiler, '-O2', '-std=c++17', str(source), '-o', str(exe),
                            *libraries], capture_output=True, text=True)
    if built.returncode != 0:
        notice(f'cannot build {source.name}:\n{built.stderr[:1500]}')
        return None
    return exe


def peers(build_dir):
    tools = []
    python = jinja_python()
    if python:
        tools.append(Tool('jinja2', [python, str(HERE / 'jinja_driver.py'), 'items.j2',
                                     'items.txt', 'items.jinja2.h'], 'items.jinja2.h'))
    else:
        notice('python3 cannot import jinja2; jinja2 is skipped')
    m4 = shutil.which('m4')
    if m4:
        tools.append(Tool('m4', [m4, '-P', 'items.m4'], 'items.m4.h', to_stdout=True))
    else:
        notice('m4 is missing; m4 is skipped')
    driver = build(build_dir, HERE / 'ctemplate_driver.cpp', ('-lctemplate', '-lpthread'))
    if driver:
        tools.append(Tool('ctemplate', [str(driver), 'items.tpl', 'items.txt',
                                        'items.ctemplate.h'], 'items.ctemplate.h'))
    else:
        notice('ctemplate is skipped (is libctemplate-dev installed?)')
    return tools


def start_up(measure, temp, zopgen, env):
    """Median start-up in ms of zopGen on a trivial MAIN and of m4 on empty input, and
    whether every run exited 0."""
    folder = temp / 'start'
    folder.mkdir()
    (folder / 't.zop').write_bytes(START_ZOP.encode('ascii'))
    m4 = shutil.which('m4')
    commands = [('zopGen', [zopgen, 't.zop'])] if zopgen else []
    commands += [('m4', [m4])] if m4 else []
    medians, ok = {}, True
    for name, argv in commands:
        times = []
        for _ in range(START_RUNS + 1):
            out, err = folder / 'out.txt', folder / 'err.txt'
            code, ms, _ = spawn(measure, argv, folder, env, out, err)
            if code != 0:
                said = out.read_bytes()[:2000] + err.read_bytes()[:2000]
                print(f'bench/gen: FAILED: {name} start-up: exit {code}; it printed:\n'
                      + said.decode(errors='replace'), file=sys.stderr)
                ok = False
                break
            times.append(ms)
        else:
            medians[name] = statistics.median(times[1:])  # the first run warms the caches
    return medians, ok


def measure_size(measure, tools, folder, n, runs, env):
    """Writes the inputs for n records, runs every tool on them and prints its row."""
    write_inputs(folder, n)
    # The first run of each tool is checked but not timed; the rest go round the tools.
    for round_ in range(runs + 1):
        for tool in tools:
            if not tool.failure:
                result = run_checked(measure, tool, folder, env)
                if result and round_ > 0:
                    tool.samples.setdefault(n, []).append(result)
    z = tools[0] if tools[0].name == 'zopGen' else None
    for tool in tools:
        if tool.failure:
            continue
        ms = tool.ms[n] = statistics.median(s[0] for s in tool.samples[n])
        kib = tool.kib[n] = statistics.median(s[1] for s in tool.samples[n])
        line = f'{n:>9,}  {tool.name:<10} {ms:>10.1f} {kib * 1024 / 1e6:>8.1f}'
        if z and tool is not z and n in z.ms:
            line += f'  {"":12} {z.ms[n] / ms:>6.2f} {z.kib[n] / kib:>6.2f}'
        print(line)
    shutil.rmtree(folder)


def report_zopgen(z, peers_, sizes):
    """Prints the growth of zopGen from N to 4N and how it stands at the largest N; gives
    whether the growth stays within the limit."""
    ok = True
    for n in sizes:
        if 4 * n in sizes:
            t, m = z.ms[4 * n] / z.ms[n], z.kib[4 * n] / z.kib[n]
            within = t <= GROWTH_LIMIT and m <= GROWTH_LIMIT
            print(f'zopGen growth {n:,} -> {4 * n:,}: time x{t:.2f}, peak RSS x{m:.2f} '
                  f'(limit x{GROWTH_LIMIT}): {"ok" if within else "FAILED"}')
            ok = ok and within
    top = sizes[-1]
    others = [t for t in peers_ if not t.failure]
    behind = [t.name for t in others if t.ms[top] <= z.ms[top]]
    print(f'zopGen at {top:,} records ahead of {", ".join(t.name for t in others) or "no peer"}: '
          + ('yes' if not behind else f'no (not ahead of {", ".join(behind)})'))
    mb = z.kib[top] * 1024 / 1e6
    print(f'zopGen peak RSS at {top:,} records: {mb:.1f} MB, under '
          f'{RSS_REPORT_BYTES / 1e6:.0f} MB: {"yes" if mb * 1e6 < RSS_REPORT_BYTES else "no"}')
    return ok


def main():
    sys.stdout.reconfigure(line_buffering=True)
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('zopgen', nargs='?', help='the zopGen executable')
    parser.add_argument('--peers-only', action='store_true', help='run only the peers')
    parser.add_argument('--sizes', type=int, nargs='+', default=SIZES, help='record counts')
    parser.add_argument('--runs', type=int, default=RUNS, help='timed runs per tool and size')
    parser.add_argument('--build-dir', type=Path, default=ROOT / 'build' / 'genbench',
                        help='where the helper programs are built')
    args = parser.parse_args()

    zopgen = None
    if args.zopgen and not args.peers_only:
        zopgen = os.path.abspath(args.zopgen)
        if not os.access(zopgen, os.X_OK):
            print(f'bench/gen: {zopgen} is no executable', file=sys.stderr)
            return 2
    else:
        notice('no zopGen given; only the peers run')

    build_dir = args.build_dir.resolve()
    measure = build(build_dir, HERE / 'measure.cpp')
    if not measure:
        print('bench/gen: without the measure helper nothing is measured', file=sys.stderr)
        return 1
    tools = peers(build_dir)
    if zopgen:
        tools.insert(0, Tool('zopGen', [zopgen, 'items.zop', '-zop_overwrite=yes'], 'items.h'))
    if not tools:
        print('bench/gen: no tool to run', file=sys.stderr)
        return 1
    env = clean_environment()
    sizes = sorted(set(args.sizes))

    with tempfile.TemporaryDirectory(prefix='zop-gen-bench-') as name:
        temp = Path(name)
        starts, started = start_up(measure, temp, zopgen, env)
        print(f'bench/gen: the enum header of N records; median wall time of {args.runs} runs, '
              'peak RSS of the child (MB = 10^6 bytes)')
        print(f'{"N":>9}  {"tool":<10} {"ms":>10} {"MB":>8}  zopGen/tool: {"ms":>6} {"RSS":>6}')
        for n in sizes:
            measure_size(measure, tools, temp / f'n{n}', n, args.runs, env)

    ok = started and not any(tool.failure for tool in tools)
    if zopgen and not tools[0].failure:
        ok = report_zopgen(tools[0], tools[1:], sizes) and ok
    if starts:
        text = ', '.join(f'{k} {v:.2f} ms' for k, v in starts.items())
        if len(starts) == 2:
            text += f', zopGen/m4 {starts["zopGen"] / starts["m4"]:.2f}'
        print(f'start-up, median of {START_RUNS} (zopGen on a trivial MAIN, m4 </dev/null): {text}')
    for tool in tools:
        if tool.failure:
            print(f'bench/gen: FAILED: {tool.name} (see above)')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
