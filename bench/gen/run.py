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
import shutil
import statistics
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import zop_bench as zb  # noqa: E402  (the start, the measure helper, the timed runs)

TAG = 'bench/gen'
SIZES = (10_000, 40_000, 100_000, 400_000)
RUNS = 5
START_RUNS = 21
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
            ms, _, failure = zb.run_measured(measure, argv, folder, env)
            if failure:
                print(f'{TAG}: FAILED: {name} start-up: {failure}', file=sys.stderr)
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
    zb.timed_rounds(tools, n, runs, lambda tool: zb.run_file_case(TAG, measure, tool, folder, env))
    z = tools[0] if tools[0].name == 'zopGen' else None
    for tool in tools:
        if tool.failure:
            continue
        ms, kib = tool.ms[n], tool.kib[n]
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
            t, m, within = zb.growth(z, n, 4 * n)
            print(f'zopGen growth {n:,} -> {4 * n:,}: time x{t:.2f}, peak RSS x{m:.2f} '
                  f'(limit x{zb.GROWTH_LIMIT}): {"ok" if within else "FAILED"}')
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
    parser = zb.arguments(__doc__.splitlines()[0], RUNS, zopgen_optional=True)
    parser.add_argument('--peers-only', action='store_true', help='run only the peers')
    parser.add_argument('--sizes', type=int, nargs='+', default=SIZES, help='record counts')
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
    env = zb.clean_environment()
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
            print(f'{TAG}: FAILED: {tool.name} (see above)')
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
