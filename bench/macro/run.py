#!/usr/bin/env python3
"""Cost of PATTERN and SCRIPT macro calls in zopGen, next to jinja2 and GNU m4 macros.

Cases, each at two sizes (N and 4N):
  (a) a MAIN loops over N records and appends Row(name, value), a pattern of ten lines,
      to one stream per record; jinja2 ({% macro %}) and m4 (define) write the same bytes;
  (b) the same with a SCRIPT Add(&out, #n) per record;
  (c) one call that passes an instance of a generated TYPE of M named items to a pattern
      with an empty body;
  (d) one pattern whose loop over N records writes a blank per record, so that N blank
      values wait for the end of the body.
  (e) case (a) with a pattern that writes nothing, next to the same MAIN without calls:
      what the calls add to the peak memory.

Usage: run.py ZOPGEN [--runs R] [--build-dir DIR]

Exits non-zero when a tool fails or writes other bytes, when zopGen's time or peak
memory grows by more than 4.5x from N to 4N, or when 4N calls that write nothing add more
than 2 MiB of peak memory over what N such calls add.
"""
import shutil
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import zop_bench as zb  # noqa: E402  (the start, the measure helper, the timed runs)

TAG = 'bench/macro'
SIZES = (10_000, 40_000)
TYPE_SIZES = (2_000, 8_000)
RUNS = 7
FLAT_LIMIT_KIB = 2048

HEADER = zb.SCRIPT_HEADER
FOOTER = zb.SCRIPT_FOOTER

ITEMS_ZDT = HEADER + '$TYPE\n::Items = ::LIST{ name::IDENTIFIER value::INTEGER }\n$\n' + FOOTER

# Ten body lines with both parameters.
ROW_LINES = [
    '/* $n$ */',
    '#define $n$_VALUE $v$',
    'static const int $n$_value = $v$;',
    'int get_$n$(void) { return $v$; }',
    'void set_$n$(int x);',
    'enum { $n$_KEY = $v$ };',
    '#ifdef $n$_VALUE',
    '#  undef $n$_ENABLED',
    '#endif',
    '/* end of $n$ */',
]
ROW_DECLARATION = 'Row(#n::IDENTIFIER, #v::INTEGER)'
ROW_ZPT = (HEADER + f'$BEGIN PATTERN {ROW_DECLARATION}$\n' + '\n'.join(ROW_LINES) + '\n'
           + f'$END PATTERN {ROW_DECLARATION}$\n' + FOOTER)
SILENT_ZPT = (HEADER + f'$BEGIN PATTERN {ROW_DECLARATION}$\n'
              + f'$END PATTERN {ROW_DECLARATION}$\n' + FOOTER)

main_script = zb.main_script


LOAD_ITEMS = ('$::Items :: ZOP:TYPE = d:FILE("Items.zdt")$\n'
              '$items :: Items = d:FILE("items.txt")$\n')

CASE_A = main_script('rows', LOAD_ITEMS + '$Row() :: ZOP:PATTERN = d:FILE("Row.zpt")$\n'
                     '$out :: STREAM$\n$BEGIN ALL items$\n$out += Row(items:name, items:value)$\n'
                     '$END ALL items$\n$d:FILE("rows.h") = out$\n')
CASE_A_NO_CALLS = main_script('rows', LOAD_ITEMS + '$out :: STREAM$\n$BEGIN ALL items$\n'
                              '$out += ""$\n$END ALL items$\n$d:FILE("rows.h") = out$\n')

ADD_DECLARATION = 'Add(&out::STREAM, #n::IDENTIFIER)'
ADD_ZSC = (HEADER + f'$BEGIN SCRIPT {ADD_DECLARATION}$\n$out += "$n$;"$\n'
           + f'$END SCRIPT {ADD_DECLARATION}$\n' + FOOTER)
CASE_B = main_script('adds', LOAD_ITEMS + '$Add() :: ZOP:SCRIPT = d:FILE("Add.zsc")$\n'
                     '$out :: STREAM$\n$BEGIN ALL items$\n$Add(out, items:name)$\n'
                     '$END ALL items$\n$d:FILE("adds.txt") = out$\n')

EMPTY_DECLARATION = 'Take(#big::Big)'
EMPTY_ZPT = (HEADER + f'$BEGIN PATTERN {EMPTY_DECLARATION}$\n'
             + f'$END PATTERN {EMPTY_DECLARATION}$\n' + FOOTER)
CASE_C = main_script('big', '$::Big :: ZOP:TYPE = d:FILE("Big.zdt")$\n$big :: Big$\n'
                     '$Take() :: ZOP:PATTERN = d:FILE("Take.zpt")$\n$out :: STREAM = Take(big)$\n'
                     '$d:FILE("big.txt") = out$\n')

BLANKS_DECLARATION = 'Blanks(#items::Items, #s::STREAM)'
BLANKS_ZPT = (HEADER + f'$BEGIN PATTERN {BLANKS_DECLARATION}$\n'
              + '[$BEGIN ALL items$$s$$END ALL items$]\n'
              + f'$END PATTERN {BLANKS_DECLARATION}$\n' + FOOTER)
CASE_D = main_script('blanks', LOAD_ITEMS + '$Blanks() :: ZOP:PATTERN = d:FILE("Blanks.zpt")$\n'
                     '$s :: STREAM = " "$\n$out :: STREAM = Blanks(items, s)$\n'
                     '$d:FILE("blanks.txt") = out$\n')

# jinja2 turns the template's line ends into LF; the CR comes from an expression.
JINJA_ROW = ('{% macro row(n, v) %}' + ''.join(
    line.replace('$n$', '{{ n }}').replace('$v$', '{{ v }}') + '{{ "\\r" }}\n' for line in ROW_LINES)
    + '{% endmacro %}{% for name, value in items %}{{ row(name, value) }}{% endfor %}')

# Run with -P: the builtins are m4_*, and no record name starts with m4_ or __.
M4_ROW = ('m4_divert(-1)\nm4_define(`ROW\', `' + ''.join(
    line.replace('$n$', '$1').replace('$v$', '$2') + '\r\n' for line in ROW_LINES)
    + '\')\nm4_divert(0)m4_dnl\n')


def expected_rows(rows):
    """What Row writes for every record, as the peers must write it: the pattern's lines
    with CR LF line ends."""
    return ''.join(''.join(line.replace('$n$', name).replace('$v$', str(value)) + '\r\n'
                           for line in ROW_LINES) for name, value in rows)


def write_record_inputs(folder, n, silent=False):
    folder.mkdir()
    rows = list(zb.records(n))
    zb.write(folder, 'Items.zdt', ITEMS_ZDT)
    zb.write(folder, 'items.txt', ''.join(f'{name} {value}\n' for name, value in rows))
    zb.write(folder, 'Row.zpt', SILENT_ZPT if silent else ROW_ZPT)
    zb.write(folder, 'Add.zsc', ADD_ZSC)
    zb.write(folder, 'Blanks.zpt', BLANKS_ZPT)
    zb.write(folder, 'a.zop', CASE_A)
    zb.write(folder, 'a0.zop', CASE_A_NO_CALLS)
    zb.write(folder, 'b.zop', CASE_B)
    zb.write(folder, 'd.zop', CASE_D)
    zb.write(folder, 'rows.j2', JINJA_ROW)
    zb.write(folder, 'rows.m4', M4_ROW + ''.join(f'ROW({name},{value})m4_dnl\n' for name, value in rows))
    zb.write(folder, 'expected_a', expected_rows(rows))
    zb.write(folder, 'expected_b', ''.join(f'{name};' for name, _ in rows))
    zb.write(folder, 'expected_d', '[' + ' ' * n + ']\r\n')
    return rows


def write_type_inputs(folder, m):
    folder.mkdir()
    members = ' '.join(f'm{i}::IDENTIFIER' for i in range(m))
    zb.write(folder, 'Big.zdt', HEADER + f'$TYPE\n::Big = ::SEQUENCE{{ {members} }}\n$\n' + FOOTER)
    zb.write(folder, 'Take.zpt', EMPTY_ZPT)
    zb.write(folder, 'c.zop', CASE_C)
    zb.write(folder, 'expected_c', '')


def measure(measure_exe, cases, folder, n, runs, env):
    zb.timed_rounds(cases, n, runs, lambda case: zb.run_file_case(TAG, measure_exe, case, folder, env))


def row(case, n):
    return f'  {case.name:<44} {n:>8,} {case.ms[n]:>10.1f} {case.kib[n] * 1024 / 1e6:>8.1f}'


def growth(case, small, large):
    t, m, ok = zb.growth(case, small, large)
    print(f'  {case.name}: time x{t:.2f}, peak RSS x{m:.2f} (limit x{zb.GROWTH_LIMIT}): '
          f'{"ok" if ok else "FAILED"}')
    return ok


def main():
    args, zopgen, measure_exe = zb.start(TAG, __doc__.splitlines()[0], RUNS)
    env = zb.clean_environment()

    def zop(name, script, output, expected):
        return zb.FileCase(name, [zopgen, script, '-zop_overwrite=yes'], output, expected)

    a = zop('(a) zopGen: Row() per record', 'a.zop', 'rows.h', 'expected_a')
    b = zop('(b) zopGen: SCRIPT Add() per record', 'b.zop', 'adds.txt', 'expected_b')
    d = zop('(d) zopGen: N blanks in one body', 'd.zop', 'blanks.txt', 'expected_d')
    peers = []
    python = zb.jinja_python()
    if python:
        peers.append(zb.FileCase('(a) jinja2: {% macro %} per record',
                          [python, str(zb.JINJA_DRIVER), 'rows.j2', 'items.txt',
                           'rows.jinja2.h'], 'rows.jinja2.h', 'expected_a'))
    else:
        zb.notice(TAG, 'python3 cannot import jinja2; jinja2 is skipped')
    m4 = shutil.which('m4')
    if m4:
        peers.append(zb.FileCase('(a) m4: define per record', [m4, '-P', 'rows.m4'], 'rows.m4.h',
                          'expected_a', to_stdout=True))
    else:
        zb.notice(TAG, 'm4 is missing; m4 is skipped')
    silent = zop('(e) zopGen: a silent Row() per record', 'a.zop', 'rows.h', 'expected_e')
    no_calls = zop('(e) zopGen: the same loop without calls', 'a0.zop', 'rows.h', 'expected_e')
    c = zop('(c) zopGen: one call with a TYPE instance', 'c.zop', 'big.txt', 'expected_c')

    ok = True
    with tempfile.TemporaryDirectory(prefix='zop-macro-bench-') as name:
        temp = Path(name)
        print(f'bench/macro: median wall time of {args.runs} runs, peak RSS of the child '
              '(MB = 10^6 bytes)')
        print(f'  {"case":<44} {"N":>8} {"ms":>10} {"MB":>8}')
        for n in SIZES:
            folder = temp / f'n{n}'
            write_record_inputs(folder, n)
            measure(measure_exe, [a, *peers, b, d], folder, n, args.runs, env)
            for case in (a, *peers, b, d):
                if n in case.ms:
                    print(row(case, n))
            if n in a.ms:
                print(f'  (a) zopGen per call: {a.ms[n] * 1000 / n:.2f} us')
            shutil.rmtree(folder)
            folder = temp / f'e{n}'
            write_record_inputs(folder, n, silent=True)
            zb.write(folder, 'expected_e', '')
            measure(measure_exe, [silent, no_calls], folder, n, args.runs, env)
            for case in (silent, no_calls):
                if n in case.ms:
                    print(row(case, n))
            shutil.rmtree(folder)
        for m in TYPE_SIZES:
            folder = temp / f'm{m}'
            write_type_inputs(folder, m)
            measure(measure_exe, [c], folder, m, args.runs, env)
            if m in c.ms:
                print(row(c, m))
            shutil.rmtree(folder)

    small, large = SIZES
    print('zopGen growth from N to 4N (M to 4M for (c)):')
    for case, sizes in ((a, SIZES), (b, SIZES), (d, SIZES), (c, TYPE_SIZES)):
        if not case.failure:
            ok = growth(case, *sizes) and ok
    if not silent.failure and not no_calls.failure:
        added = [silent.kib[n] - no_calls.kib[n] for n in SIZES]
        flat = added[1] - added[0] <= FLAT_LIMIT_KIB
        print(f'  memory the silent calls add: {added[0] / 1024:.2f} MiB at {small:,}, '
              f'{added[1] / 1024:.2f} MiB at {large:,} (limit: +{FLAT_LIMIT_KIB / 1024:.0f} MiB): '
              f'{"ok" if flat else "FAILED"}')
        ok = ok and flat
    failed = [case.name for case in (a, *peers, b, c, d, silent, no_calls) if case.failure]
    for name in failed:
        print(f'{TAG}: FAILED: {name} (see above)')
    return 0 if ok and not failed else 1


if __name__ == '__main__':
    sys.exit(main())
