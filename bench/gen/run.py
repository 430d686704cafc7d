#!/usr/bin/env python3
"""Generation speed of zopGen next to jinja2, GNU m4 and ctemplate.

Every tool turns the same N records "name value" into the same C enum header. Each run
is checked byte for byte against the expected text; the table gives the median wall time
of the runs, the peak resident memory and the page faults of the child process.

Usage: run.py [ZOPGEN] [--peers-only] [--sizes N ...] [--runs R] [--build-dir DIR]
              [--busy N] [--busy-sizes N ...] [--load PROGRAM]

The tools run on a quiet machine first, then busy: next to N threads of memory_load
streaming through memory (N is half the cores by default; --busy 0 leaves the busy runs
out). --load names the memory_load program; without it, it is built from its source.

Without ZOPGEN, or with --peers-only, only the peers run. A peer that is not installed
is skipped with a notice. Exits non-zero when a tool fails or writes other bytes, and
when zopGen's time or peak memory grows by more than 4.5x from N to 4N records. The goals
are printed, and while GOALS_GATE is set a missed memory goal fails the run.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import zop_bench as zb  # noqa: E402  (the start, the measure helper, the timed runs)

TAG = 'bench/gen'
SIZES = (10_000, 40_000, 100_000, 400_000)
BUSY_SIZES = (100_000, 400_000)
RUNS = 5
START_RUNS = 61
RSS_REPORT_BYTES = 100_000_000
# The load ends itself after this long, whatever happens to the runner.
LOAD_SECONDS = 900
LOAD_SOURCE = HERE / 'memory_load.cpp'

# The goals of the memory work, at GOAL_SIZE records, printed as goal lines; while
# GOALS_GATE is set, a missed memory goal (peak, page faults) fails the run. The goals of
# time against m4 print only: on a shared machine the ratio of two programs' times
# scatters by a fifth between runs. The start-up is the median of many runs.
GOALS_GATE = True
GOAL_SIZE = 400_000
GOAL_PEAK_MB = 50
GOAL_M4_QUIET = 0.8        # zopGen's time over m4's, quiet
GOAL_M4_BUSY = 1.0         # and busy: ahead of m4
GOAL_START_QUIET = 1.0     # zopGen's start-up over m4's
GOAL_START_BUSY = 1.1
# zopGen's page faults at GOAL_SIZE records as measured before the memory work, and the
# share of them it may take after.
FAULTS_BEFORE = 9573
GOAL_FAULTS = 0.5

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


def write_inputs(folder, n):
    folder.mkdir()
    rows = list(zb.records(n))

    def write(name, text):
        zb.write(folder, name, text)

    write('Items.zdt', ZDT)
    write('items.zop', ZOP)
    write('items.j2', JINJA)
    write('items.tpl', CTEMPLATE)
    write('items.txt', ''.join(f'{name} {value}\n' for name, value in rows))
    write('items.m4', M4_HEAD + ''.join(f'ITEM({name},{value})\n' for name, value in rows)
          + '};\n')
    write('expected.h', 'enum Items {\n'
          + ''.join(f'    {name} = {value},\n' for name, value in rows) + '};\n')


def generator(name, argv, output, to_stdout=False):
    """One generator: its command line, the file it writes and whether it writes it to
    standard output."""
    return zb.FileCase(name, argv, output, 'expected.h', to_stdout)


def peers(build_dir):
    tools = []
    python = zb.jinja_python()
    if python:
        tools.append(generator('jinja2', [python, str(zb.JINJA_DRIVER), 'items.j2',
                                     'items.txt', 'items.jinja2.h'], 'items.jinja2.h'))
    else:
        zb.notice(TAG, 'python3 cannot import jinja2; jinja2 is skipped')
    m4 = shutil.which('m4')
    if m4:
        tools.append(generator('m4', [m4, '-P', 'items.m4'], 'items.m4.h', to_stdout=True))
    else:
        zb.notice(TAG, 'm4 is missing; m4 is skipped')
    driver = zb.build(TAG, build_dir, HERE / 'ctemplate_driver.cpp', ('-lctemplate', '-lpthread'))
    if driver:
        tools.append(generator('ctemplate', [str(driver), 'items.tpl', 'items.txt',
                                        'items.ctemplate.h'], 'items.ctemplate.h'))
    else:
        zb.notice(TAG, 'ctemplate is skipped (is libctemplate-dev installed?)')
    return tools


def start_up(measure, folder, zopgen, env):
    """Median start-up in ms of zopGen on a trivial MAIN and of m4 on empty input, and
    whether every run exited 0."""
    folder.mkdir()
    (folder / 't.zop').write_bytes(START_ZOP.encode('ascii'))
    m4 = shutil.which('m4')
    commands = [('zopGen', [zopgen, 't.zop'])] if zopgen else []
    commands += [('m4', [m4])] if m4 else []
    medians, ok = {}, True
    for name, argv in commands:
        times = []
        for _ in range(START_RUNS + 1):
            ms, _, failure = zb.run_measured(measure, argv, folder, env)
            if failure:
                print(f'{TAG}: FAILED: {name} start-up: {failure}', file=sys.stderr)
                ok = False
                break
            times.append(ms)
        else:
            medians[name] = statistics.median(times[1:])  # the first run warms the caches
    return medians, ok


def print_header(title, runs):
    print(f'{TAG}: the enum header of N records, {title}; median wall time of {runs} runs, '
          'peak RSS and page faults of the child (MB = 10^6 bytes)')
    print(f'{"N":>9}  {"tool":<10} {"ms":>10} {"MB":>8} {"faults":>8}  '
          f'zopGen/tool: {"ms":>6} {"RSS":>6} {"faults":>6}')


def measure_size(measure, tools, folder, n, runs, env):
    """Writes the inputs for n records, runs every tool on them and prints its row."""
    write_inputs(folder, n)
    # The first run of each tool is checked but not timed; the rest go round the tools.
    zb.timed_rounds(tools, n, runs, lambda tool: zb.run_file_case(TAG, measure, tool, folder, env))
    z = tools[0] if tools[0].name == 'zopGen' else None
    for tool in tools:
        if tool.failure:
            continue
        ms, kib, faults = tool.ms[n], tool.kib[n], tool.faults[n]
        line = f'{n:>9,}  {tool.name:<10} {ms:>10.1f} {kib * 1024 / 1e6:>8.1f} {faults:>8.0f}'
        if z and tool is not z and n in z.ms:
            line += (f'  {"":12} {z.ms[n] / ms:>6.2f} {z.kib[n] / kib:>6.2f}'
                     f' {z.faults[n] / faults:>6.2f}')
        print(line)
    shutil.rmtree(folder)


def ahead(z, peers_, n, title):
    """Prints whether zopGen at n records took less time than every peer."""
    others = [t for t in peers_ if not t.failure and n in t.ms]
    behind = [t.name for t in others if t.ms[n] <= z.ms[n]]
    print(f'zopGen at {n:,} records, {title}, ahead of {", ".join(t.name for t in others) or "no peer"}: '
          + ('yes' if not behind else f'no (not ahead of {", ".join(behind)})'))


def report_zopgen(z, peers_, sizes):
    """Prints the growth of zopGen from N to 4N and how it stands at the largest N; gives
    whether the growth stays within the limit."""
    ok = True
    for n in sizes:
        if 4 * n in sizes:
            t, m, within = zb.growth(z, n, 4 * n)
            print(f'zopGen growth {n:,} -> {4 * n:,}: time x{t:.2f}, peak RSS x{m:.2f} '
                  f'(limit x{zb.GROWTH_LIMIT}): {"ok" if within else "FAILED"}')
            ok = ok and within
    top = sizes[-1]
    ahead(z, peers_, top, 'quiet')
    mb = z.kib[top] * 1024 / 1e6
    print(f'zopGen peak RSS at {top:,} records: {mb:.1f} MB, under '
          f'{RSS_REPORT_BYTES / 1e6:.0f} MB: {"yes" if mb * 1e6 < RSS_REPORT_BYTES else "no"}')
    return ok


def print_start_up(starts, title):
    if starts:
        text = ', '.join(f'{k} {v:.2f} ms' for k, v in starts.items())
        if len(starts) == 2:
            text += f', zopGen/m4 {starts["zopGen"] / starts["m4"]:.2f}'
        print(f'start-up, {title}, median of {START_RUNS} (zopGen on a trivial MAIN, '
              f'm4 </dev/null): {text}')


def goal(name, value, limit, unit='', below=False):
    """Prints one goal line: value against its limit (at most the limit, or below it), or
    that it was not measured; gives whether the goal is met."""
    if value is None:
        print(f'goal: {name}: not measured')
        return False
    met = value < limit if below else value <= limit
    print(f'goal: {name}: {value:.2f}{unit}, limit {"below " if below else ""}{limit:.2f}{unit}: '
          + ('met' if met else 'missed'))
    return met


def report_goals(tools, busy_tools, starts, busy_starts):
    """The goals of the memory work, at GOAL_SIZE records; gives whether the memory goals
    and whether the time goals are met."""
    n = GOAL_SIZE

    def ratio(values, a, b):
        return values[a] / values[b] if a in values and b in values else None

    def times(cases):
        return {t.name: t.ms[n] for t in cases if not t.failure and n in t.ms}

    z = tools[0] if tools[0].name == 'zopGen' and not tools[0].failure else None
    mb = z.kib[n] * 1024 / 1e6 if z and n in z.kib else None
    faults = z.faults.get(n) if z else None
    memory = [
        goal(f'zopGen peak RSS at {n:,} records', mb, GOAL_PEAK_MB, ' MB'),
        goal(f'zopGen page faults at {n:,} records over the {FAULTS_BEFORE:,} before',
             faults / FAULTS_BEFORE if faults else None, GOAL_FAULTS),
    ]
    timing = [
        goal(f'zopGen/m4 time at {n:,} records, quiet', ratio(times(tools), 'zopGen', 'm4'),
             GOAL_M4_QUIET),
        goal(f'zopGen/m4 time at {n:,} records, busy', ratio(times(busy_tools), 'zopGen', 'm4'),
             GOAL_M4_BUSY, below=True),
        goal('zopGen/m4 start-up, quiet', ratio(starts, 'zopGen', 'm4'), GOAL_START_QUIET),
        goal('zopGen/m4 start-up, busy', ratio(busy_starts, 'zopGen', 'm4'), GOAL_START_BUSY),
    ]
    return all(memory), all(timing)


class Load:
    """memory_load with its workers streaming, from start to close."""

    def __init__(self, program, workers):
        self.workers = workers
        self.process = subprocess.Popen([str(program), str(workers), str(LOAD_SECONDS)],
                                        stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline() != 'ready\n':
            self.process.wait()
            raise RuntimeError(f'{program} did not start its load')

    def close(self):
        """Ends the load and gives its own report."""
        self.process.terminate()
        said, _ = self.process.communicate(timeout=60)
        return said.strip()


def load_program(args):
    """The memory_load program: --load, else built from its source; None when it cannot
    be built."""
    if args.load:
        return zb.zopgen_executable(TAG, args.load)
    return zb.build(TAG, args.build_dir.resolve(), LOAD_SOURCE, ('-lpthread',))


def fresh(tool):
    """The same command, not run yet."""
    return generator(tool.name, tool.argv, tool.output, tool.to_stdout)


def main():
    sys.stdout.reconfigure(line_buffering=True)
    parser = zb.arguments(__doc__.splitlines()[0], RUNS, zopgen_optional=True)
    parser.add_argument('--peers-only', action='store_true', help='run only the peers')
    parser.add_argument('--sizes', type=int, nargs='+', default=SIZES, help='record counts')
    parser.add_argument('--busy', type=int, default=max(1, (os.cpu_count() or 2) // 2),
                        help='memory_load threads of the busy runs; 0: no busy runs')
    parser.add_argument('--busy-sizes', type=int, nargs='+', default=BUSY_SIZES,
                        help='record counts of the busy runs')
    parser.add_argument('--load', help='the memory_load program')
    args = parser.parse_args()

    zopgen = None
    if args.zopgen and not args.peers_only:
        zopgen = zb.zopgen_executable(TAG, args.zopgen)
    else:
        zb.notice(TAG, 'no zopGen given; only the peers run')

    measure = zb.measure_helper(TAG, args.build_dir)
    tools = peers(args.build_dir.resolve())
    if zopgen:
        tools.insert(0, generator('zopGen', [zopgen, 'items.zop', '-zop_overwrite=yes'], 'items.h'))
    if not tools:
        print(f'{TAG}: no tool to run', file=sys.stderr)
        return 1
    busy_tools = [fresh(tool) for tool in tools] if args.busy > 0 else []
    program = load_program(args) if busy_tools else None
    if busy_tools and not program:
        zb.notice(TAG, 'memory_load cannot be built; the busy runs are skipped')
        busy_tools = []
    env = zb.clean_environment()
    sizes = sorted(set(args.sizes))
    busy_sizes = sorted(set(args.busy_sizes))

    busy_starts, load_said = {}, None
    with tempfile.TemporaryDirectory(prefix='zop-gen-bench-') as name:
        temp = Path(name)
        starts, started = start_up(measure, temp / 'start', zopgen, env)
        print_header('quiet', args.runs)
        for n in sizes:
            measure_size(measure, tools, temp / f'n{n}', n, args.runs, env)
        if busy_tools:
            load = Load(program, args.busy)
            try:
                busy_starts, busy_started = start_up(measure, temp / 'busy-start', zopgen, env)
                started = started and busy_started
                print_header(f'busy: {args.busy} threads streaming through memory', args.runs)
                for n in busy_sizes:
                    measure_size(measure, busy_tools, temp / f'busy-n{n}', n, args.runs, env)
            finally:
                load_said = load.close()

    ok = started and not any(tool.failure for tool in tools + busy_tools)
    if load_said:
        print(f'memory_load, {args.busy} threads: {load_said}')
    if zopgen and not tools[0].failure:
        ok = report_zopgen(tools[0], tools[1:], sizes) and ok
        if busy_tools and not busy_tools[0].failure:
            ahead(busy_tools[0], busy_tools[1:], busy_sizes[-1], 'busy')
    print_start_up(starts, 'quiet')
    print_start_up(busy_starts, 'busy')
    if zopgen:
        memory_met, timing_met = report_goals(tools, busy_tools, starts, busy_starts)
        print(f'goals: memory {"met" if memory_met else "missed"}'
              + ('' if GOALS_GATE else ' (not gated yet)')
              + f'; time against m4 {"met" if timing_met else "missed"} (printed only)')
        ok = ok and (memory_met or not GOALS_GATE)
    for tool in tools + busy_tools:
        if tool.failure:
            print(f'{TAG}: FAILED: {tool.name} (see above)')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
