#!/usr/bin/env python3
"""Cost of zopGen's shell and user-input built-ins, each run of zopGen on a MAIN script.

Scenarios:
  (a) CMD_EXEC("cat", "", t) passing a STREAM t of N bytes (lines of 80 ASCII characters,
      loaded from a file) through cat, the result written to a file; N = 10 MB and 40 MB.
      Next to it the same script without the CMD_EXEC, whose peak memory is the base: the
      peak RSS that CMD_EXEC adds must stay below 3 times the text size;
  (b) USER_INPUT answered by one line of N bytes, N = 10^6 and 4 x 10^6, standard input
      on a file and on a pipe (which zopGen reads byte by byte);
  (c) 1,000 CMD_LINE("/bin/true", "") in a loop over an INTEGER[1000] list, next to the
      same loop assigning a constant: the difference per call is reported, not gated,
      next to python3 starting /bin/true itself.

Sizes alternate within each round, and the growth is the median of the rounds' ratios.
Every run's output is checked; CMD_EXEC's TEMP folder must be empty after each run.

Usage: run.py ZOPGEN [--runs R] [--build-dir DIR] [--only a,b,c]

Exits non-zero when a run fails or writes other bytes, when zopGen's time grows by more
than 4.5x from N to 4N in (a) or (b), or when CMD_EXEC's added peak RSS reaches 3 times
the text size.
"""
import os
import statistics
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import zop_bench as zb  # noqa: E402  (the start, the measure helper, the timed runs)

TAG = 'bench/builtins'
MB = 1_000_000
EXEC_SIZES = (10 * MB, 40 * MB)
INPUT_SIZES = (1_000_000, 4_000_000)
CALLS = 1000
RUNS = 5
RSS_LIMIT = 3.0  # added peak RSS per byte of text

main_script = zb.main_script


SCRIPTS = {
    'base.zop': main_script('base', '$t :: STREAM = d:FILE("big.txt")$\n'
                            '$d:FILE("out.txt") = t$\n'),
    'exec.zop': main_script('exec', '$t :: STREAM = d:FILE("big.txt")$\n'
                            '$r :: STREAM = ZOP:SHELL:CMD_EXEC("cat", "", t)$\n'
                            '$d:FILE("out.txt") = r$\n'),
    'input.zop': main_script('input', '$a :: STREAM = ZOP:GENERATION:USER_INPUT("Line?")$\n'
                             '$d:FILE("out.txt") = a$\n'),
    'calls.zop': main_script('calls', f'$l :: INTEGER[{CALLS}]$\n$r :: STREAM$\n$BEGIN ALL l$\n'
                             '$r = ZOP:SHELL:CMD_LINE("/bin/true", "")$\n$END ALL l$\n'
                             '$d:FILE("out.txt") = "[$r$]"$\n'),
    'loop.zop': main_script('loop', f'$l :: INTEGER[{CALLS}]$\n$r :: STREAM$\n$BEGIN ALL l$\n'
                            '$r = "0"$\n$END ALL l$\n$d:FILE("out.txt") = "[$r$]"$\n'),
}


def answer_line(size):
    """size ASCII bytes and a CR LF; the CR is dropped from the answer."""
    return (b'abcdefghij' * (size // 10 + 1))[:size] + b'\r\n'


class Failed(Exception):
    pass


def run(measure, argv, folder, env, stdin_data=None, stdin_file=None):
    """One zopGen run through the measure helper, standard input on stdin_file, on a pipe
    fed with stdin_data, or on /dev/null; gives (ms, peak KiB)."""
    (folder / 'out.txt').unlink(missing_ok=True)
    ms, kib, failure = zb.run_measured(measure, argv, folder, env, stdin_file=stdin_file,
                                       stdin_data=stdin_data)
    if failure:
        raise Failed(f'{" ".join(argv[1:])}: {failure}')
    return ms, kib


def expect_file(folder, name, data):
    got = (folder / 'out.txt').read_bytes() if (folder / 'out.txt').exists() else None
    if got is None:
        raise Failed(f'{name}: wrote no out.txt')
    if got != data:
        raise Failed(f'{name}: out.txt holds {len(got)} bytes, not the {len(data)} expected')


class Timings:
    """Per size the timed runs' ms and KiB; the ratios of the rounds' 4N to N times."""

    def __init__(self):
        self.ms, self.kib, self.ratios = {}, {}, []

    def add(self, n, ms, kib):
        self.ms.setdefault(n, []).append(ms)
        self.kib.setdefault(n, []).append(kib)

    def median_ms(self, n):
        return statistics.median(self.ms[n])

    def median_kib(self, n):
        return statistics.median(self.kib[n])

    def ratio(self):
        return statistics.median(self.ratios)


def alternate(runs, sizes, once):
    """Rounds of once(n) over both sizes; the first round checks only."""
    timings = Timings()
    for round_ in range(runs + 1):
        pair = {}
        for n in sizes:
            ms, kib = once(n)
            if round_ > 0:
                timings.add(n, ms, kib)
                pair[n] = ms
        if pair:
            timings.ratios.append(pair[sizes[1]] / pair[sizes[0]])
    return timings


def gate_line(name, ratio):
    ok = ratio <= zb.GROWTH_LIMIT
    print(f'  {name:<44} time x{ratio:.2f} (limit x{zb.GROWTH_LIMIT}): {"ok" if ok else "FAILED"}')
    return ok


def cmd_exec(measure, zopgen, temp, env, runs):
    print(f' (a) CMD_EXEC("cat") of N bytes; base: the same script without CMD_EXEC')
    install = temp / 'install'
    (install / 'TEMP').mkdir(parents=True)
    env = dict(env, ZOP_INSTALL_DIR=str(install))
    folders = {}
    for n in EXEC_SIZES:
        folder = temp / f'exec-{n}'
        folder.mkdir()
        for name in ('base.zop', 'exec.zop'):
            (folder / name).write_text(SCRIPTS[name])
        (folder / 'big.txt').write_bytes(zb.text_lines(n))
        folders[n] = folder

    def once(script):
        def measure_one(n):
            folder = folders[n]
            ms, kib = run(measure, [zopgen, script, '-zop_overwrite=yes'], folder, env)
            expect_file(folder, script, (folder / 'big.txt').read_bytes())
            left = sorted(p.name for p in (install / 'TEMP').iterdir())
            if left:
                raise Failed(f'{script}: TEMP holds {", ".join(left)}')
            return ms, kib
        return measure_one

    base = alternate(runs, EXEC_SIZES, once('base.zop'))
    cat = alternate(runs, EXEC_SIZES, once('exec.zop'))
    print(f'  {"N":>12} {"base ms":>9} {"exec ms":>9} {"base MB":>8} {"exec MB":>8} {"added/N":>8}')
    ok = True
    added = {}
    for n in EXEC_SIZES:
        added[n] = (cat.median_kib(n) - base.median_kib(n)) * 1024 / n
        print(f'  {n:>12,} {base.median_ms(n):>9.1f} {cat.median_ms(n):>9.1f} '
              f'{base.median_kib(n) * 1024 / MB:>8.1f} {cat.median_kib(n) * 1024 / MB:>8.1f} '
              f'{added[n]:>8.2f}')
    ok = gate_line('CMD_EXEC("cat")', cat.ratio()) and ok
    for n in EXEC_SIZES:
        fine = added[n] < RSS_LIMIT
        print(f'  {"CMD_EXEC peak RSS added at " + f"{n // MB} MB":<44} {added[n]:.2f} x the text '
              f'(limit < {RSS_LIMIT}): {"ok" if fine else "FAILED"}')
        ok = fine and ok
    growth = (cat.median_kib(EXEC_SIZES[1]) - cat.median_kib(EXEC_SIZES[0])) * 1024 / (
        EXEC_SIZES[1] - EXEC_SIZES[0])
    print(f'  CMD_EXEC script peak RSS from 10 to 40 MB: {growth:.2f} bytes per added text byte '
          '(the STREAM loaded, the result and the bytes written out included)')
    return ok


def user_input(measure, zopgen, temp, env, runs):
    print(' (b) USER_INPUT, one line of N bytes on standard input')
    folders = {}
    for n in INPUT_SIZES:
        folder = temp / f'input-{n}'
        folder.mkdir()
        (folder / 'input.zop').write_text(SCRIPTS['input.zop'])
        (folder / 'line.txt').write_bytes(answer_line(n))
        folders[n] = folder

    def once(pipe):
        def measure_one(n):
            folder = folders[n]
            line = (folder / 'line.txt').read_bytes()
            argv = [zopgen, 'input.zop', '-zop_overwrite=yes']
            ms, kib = (run(measure, argv, folder, env, stdin_data=line) if pipe
                       else run(measure, argv, folder, env, stdin_file=folder / 'line.txt'))
            expect_file(folder, 'USER_INPUT', line[:-2])
            return ms, kib
        return measure_one

    ok = True
    print(f'  {"stdin":<8} {"N":>12} {"ms":>9} {"MB":>8}')
    for name, pipe in (('file', False), ('pipe', True)):
        timings = alternate(runs, INPUT_SIZES, once(pipe))
        for n in INPUT_SIZES:
            print(f'  {name:<8} {n:>12,} {timings.median_ms(n):>9.1f} '
                  f'{timings.median_kib(n) * 1024 / MB:>8.1f}')
        ok = gate_line(f'USER_INPUT from a {name}', timings.ratio()) and ok
    return ok


def cmd_line(measure, zopgen, temp, env, runs):
    print(f' (c) {CALLS:,} CMD_LINE("/bin/true") in a loop, next to the loop alone')
    folder = temp / 'calls'
    folder.mkdir()
    for name in ('calls.zop', 'loop.zop'):
        (folder / name).write_text(SCRIPTS[name])
    times = {'calls.zop': [], 'loop.zop': []}
    for round_ in range(runs + 1):
        for script in times:
            ms, _ = run(measure, [zopgen, script, '-zop_overwrite=yes'], folder, env)
            expect_file(folder, script, b'[0]')
            if round_ > 0:
                times[script].append(ms)
    calls, loop = statistics.median(times['calls.zop']), statistics.median(times['loop.zop'])
    print(f'  loop with the calls {calls:.1f} ms, loop alone {loop:.1f} ms: '
          f'{(calls - loop) * 1000 / CALLS:.0f} us per CMD_LINE call')
    # The machine's own cost of starting and waiting for the program, as a reference.
    spawns = []
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(CALLS):
            os.waitpid(os.posix_spawn('/bin/true', ['/bin/true'], env), 0)
        spawns.append(time.perf_counter() - start)
    print(f'  reference: python3 os.posix_spawn + waitpid of /bin/true: '
          f'{statistics.median(spawns) * 1e6 / CALLS:.0f} us per start')
    return True


def main():
    args, zopgen, measure = zb.start(TAG, __doc__.splitlines()[0], RUNS, zb.scenario_option)
    scenarios = {'a': cmd_exec, 'b': user_input, 'c': cmd_line}
    chosen = [w.strip() for w in args.only.split(',')] if args.only else list(scenarios)
    unknown = [w for w in chosen if w not in scenarios]
    if unknown or not chosen:
        print(f'{TAG}: unknown scenario {", ".join(unknown) or args.only}', file=sys.stderr)
        return 2
    print(f'bench/builtins: median wall time of {args.runs} runs, peak RSS of the child '
          '(MB = 10^6 bytes)')
    ok = True
    with tempfile.TemporaryDirectory(prefix='zop-builtins-bench-') as name:
        temp = Path(name)
        env = zb.clean_environment()
        for key in chosen:
            try:
                ok = scenarios[key](measure, zopgen, temp, env, args.runs) and ok
            except Failed as failure:
                print(f'{TAG}: FAILED: {failure}', file=sys.stderr)
                ok = False
    return 0 if ok else 1


if __name__ == '__main__':
    sys.exit(main())
