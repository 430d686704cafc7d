#!/usr/bin/env python3
"""Cost of zopGen's file, archive and list loads, next to python3 doing the same.

Scenarios, each at two sizes (N and 4N):
  (a) a STREAM loaded from a text file of N bytes (lines of 80 characters) and written to
      another file; python3 reads and writes the file;
  (b) the same through members of a zip archive, stored and deflated: the member is read
      and another member written, deflated by both tools; python3 zipfile reads and
      writes them;
  (c) FILE = FILE, a copy of N bytes; python3 shutil.copyfile;
  (d) FILENAMES("*.txt") over N files in 20 folders and over an archive of N members,
      the names written out; python3 os.walk + fnmatch and zipfile.namelist();
  (e) an INTEGER list refilled from a STREAM of N numbers, the list written out.

Every run's output is checked. zopGen runs with TMPDIR set to a private folder, which
must hold no zopgen-* folder after any run.

Usage: run.py ZOPGEN [--runs R] [--build-dir DIR] [--only a,b,c,d,e]

--only takes scenario names: a, b-stored, b-deflated, c, d-folders, d-archive, e; a
letter alone takes all of its scenarios. Exits non-zero when a tool fails or writes other
bytes, when a run leaves a scratch folder, or when zopGen's time or peak memory grows by
more than 4.5x from N to 4N.
"""
import fnmatch
import os
import random
import shutil
import sys
import tempfile
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
import zop_bench as zb  # noqa: E402  (the start, the measure helper, the timed runs)

TAG = 'bench/files'
MIB = 1024 * 1024
TEXT_SIZES = (4 * MIB, 16 * MIB)
NAME_SIZES = (1_000, 4_000)
NUMBER_SIZES = (100_000, 400_000)
FOLDERS = 20
RUNS = 7

main_script = zb.main_script


def write_list(list_name, target):
    """Statements that write the list one element a line into target."""
    return (f'$out :: STREAM$\n$BEGIN ALL {list_name}$\n$out += "${list_name}:{list_name}$\\n"$\n'
            f'$END ALL {list_name}$\n$d:FILE("{target}") = out$\n')


STREAM_ZOP = main_script('a', '$s :: STREAM = d:FILE("big.txt")$\n$d:FILE("out.txt") = s$\n')
MEMBER_ZOP = main_script('b', '$z :: ZOP:DIRECTORY$\n$z:SET_PATH("data.zip")$\n'
                         '$s :: STREAM = z:FILE("big.txt")$\n$z:FILE("out.txt") = s$\n')
COPY_ZOP = main_script('c', '$d:FILE("copy.txt") = d:FILE("big.txt")$\n')
FOLDER_NAMES_ZOP = main_script('d', '$f :: ZOP:DIRECTORY$\n$f:SET_PATH("tree")$\n'
                               '$l :: STRING[]$\n$l = f:FILENAMES("*.txt")$\n'
                               + write_list('l', 'names.txt'))
MEMBER_NAMES_ZOP = main_script('d', '$z :: ZOP:DIRECTORY$\n$z:SET_PATH("data.zip")$\n'
                               '$l :: STRING[]$\n$l = z:FILENAMES("*.txt")$\n'
                               + write_list('l', 'names.txt'))
NUMBERS_ZOP = main_script('e', '$s :: STREAM = d:FILE("numbers.txt")$\n$l :: INTEGER[]$\n'
                          '$l = s$\n' + write_list('l', 'out.txt'))

PY_STREAM = ('text = open("big.txt", encoding="ascii").read()\n'
             'open("out.txt", "w", encoding="ascii").write(text)\n')
# Deflated whatever the source member is, as libzip adds members.
PY_MEMBER = ('import zipfile\nwith zipfile.ZipFile("data.zip", "a") as z:\n'
             '    z.writestr("out.txt", z.read("big.txt"), compress_type=zipfile.ZIP_DEFLATED)\n')
PY_COPY = 'import shutil\nshutil.copyfile("big.txt", "copy.txt")\n'
PY_FOLDER_NAMES = ('import fnmatch, os\nnames = []\n'
                   'for top, folders, files in os.walk(os.path.abspath("tree")):\n'
                   '    folders.sort()\n'
                   '    names += [os.path.join(top, f) for f in sorted(files)'
                   ' if fnmatch.fnmatch(f.lower(), "*.txt")]\n'
                   'open("names.txt", "w").write("".join(n + "\\n" for n in names))\n')
PY_MEMBER_NAMES = ('import fnmatch, posixpath, zipfile\n'
                   'names = [n for n in zipfile.ZipFile("data.zip").namelist()'
                   ' if fnmatch.fnmatch(posixpath.basename(n).lower(), "*.txt")]\n'
                   'open("names.txt", "w").write("".join(n + "\\n" for n in names))\n')


def name_layout(n):
    """n .txt names and n/4 .dat names spread over FOLDERS folders, as relative paths."""
    names = []
    for i in range(n + n // 4):
        leaf = f'file{i:06d}.{"txt" if i < n else "dat"}'
        names.append(f'f{i % FOLDERS:02d}/{leaf}')
    return names


class Case(zb.Timed):
    """One tool in one scenario: its command line, what to do before each run and how to
    check what it wrote."""

    def __init__(self, name, argv, check, prepare=None, zopgen=False):
        super().__init__(name, argv)
        self.check, self.prepare, self.zopgen = check, prepare, zopgen


class Scenario:
    def __init__(self, key, title, sizes, setup, cases, unit, per_byte=False):
        self.key, self.title, self.sizes, self.setup, self.cases = key, title, sizes, setup, cases
        self.unit, self.per_byte = unit, per_byte
        self.input_bytes = {}  # N -> bytes of the input, for the per-byte figure


def same_file(name, reference):
    def check(folder):
        return zb.output_fault(folder / name, folder / reference)
    return check


def same_member(member, reference):
    def check(folder):
        try:
            with zipfile.ZipFile(folder / 'data.zip') as z:
                if z.testzip() is not None:
                    return 'data.zip fails its CRC check'
                if sorted(z.namelist()) != sorted(['big.txt', member]):
                    return f'data.zip holds {sorted(z.namelist())}'
                if z.read(member) != (folder / reference).read_bytes():
                    return f'member {member} differs from {reference}'
        except (OSError, zipfile.BadZipFile, KeyError) as error:
            return f'data.zip: {error}'
        return None
    return check


def same_lines(name, reference):
    """The same lines in any order: the listing order is the listers' own."""
    def check(folder):
        output = folder / name
        if not output.exists():
            return f'wrote no {name}'
        got = sorted(output.read_bytes().split(b'\n'))
        want = sorted((folder / reference).read_bytes().split(b'\n'))
        if got != want:
            extra = sorted(set(got) - set(want))[:3]
            missing = sorted(set(want) - set(got))[:3]
            return (f'{name} has {len(got) - 1} lines instead of {len(want) - 1}; '
                    f'not expected: {extra}, missing: {missing}')
        return None
    return check


def removing(*names):
    def prepare(folder):
        for name in names:
            (folder / name).unlink(missing_ok=True)
    return prepare


def restoring_archive(folder):
    shutil.copyfile(folder / 'data.zip.orig', folder / 'data.zip')
    (folder / 'names.txt').unlink(missing_ok=True)


def setup_text(folder, size):
    data = zb.text_lines(size)
    zb.write(folder, 'big.txt', data)
    return len(data)


def setup_member(compression):
    def setup(folder, size):
        data = zb.text_lines(size)
        zb.write(folder, 'big.txt', data)
        with zipfile.ZipFile(folder / 'data.zip.orig', 'w', compression) as z:
            z.writestr('big.txt', data)
        return len(data)
    return setup


def setup_folder_names(folder, n):
    names = name_layout(n)
    for name in names:
        zb.write(folder / 'tree', name, b'')
    root = os.path.realpath(folder / 'tree')
    zb.write(folder, 'expected.txt', ''.join(f'{root}/{name}\n' for name in names
                                          if name.endswith('.txt')))
    return n


def setup_member_names(folder, n):
    names = name_layout(n)
    with zipfile.ZipFile(folder / 'data.zip.orig', 'w') as z:
        for name in names:
            z.writestr(name, name + '\n')
    zb.write(folder, 'expected.txt', ''.join(f'{name}\n' for name in names if name.endswith('.txt')))
    return n


def setup_numbers(folder, n):
    rng = random.Random(4711)
    numbers = [rng.randrange(-1_000_000_000, 1_000_000_000) for _ in range(n)]
    # Ten numbers a line, as data files hold them.
    zb.write(folder, 'numbers.txt', ''.join(
        ' '.join(str(x) for x in numbers[i:i + 10]) + '\n' for i in range(0, n, 10)))
    zb.write(folder, 'expected.txt', ''.join(f'{x}\n' for x in numbers))
    return n


def scenarios(zopgen, python):
    def zop(name, script, check, prepare):
        return Case(f'zopGen: {name}', [zopgen, script, '-zop_overwrite=yes'], check, prepare,
                    zopgen=True)

    def peer(name, script, check, prepare):
        return Case(f'python3: {name}', [python, script], check, prepare)

    text = same_file('out.txt', 'big.txt')
    copy = same_file('copy.txt', 'big.txt')
    member = same_member('out.txt', 'big.txt')
    names = same_lines('names.txt', 'expected.txt')
    numbers = same_file('out.txt', 'expected.txt')
    found = []
    found.append(Scenario('a', '(a) STREAM from a file, written to a file', TEXT_SIZES, setup_text, [
        zop('load and write', 'a.zop', text, removing('out.txt')),
        peer('read and write', 'a.py', text, removing('out.txt'))], 'bytes', per_byte=True))
    for kind, compression in (('stored', zipfile.ZIP_STORED), ('deflated', zipfile.ZIP_DEFLATED)):
        found.append(Scenario(f'b-{kind}', f'(b) the same through {kind} archive members',
                              TEXT_SIZES, setup_member(compression), [
                                  zop('member read and write', 'b.zop', member, restoring_archive),
                                  peer('zipfile read and write', 'b.py', member, restoring_archive)],
                              'bytes', per_byte=True))
    found.append(Scenario('c', '(c) FILE = FILE copy', TEXT_SIZES, setup_text, [
        zop('copy', 'c.zop', copy, removing('copy.txt')),
        peer('shutil.copyfile', 'c.py', copy, removing('copy.txt'))], 'bytes', per_byte=True))
    found.append(Scenario('d-folders', f'(d) FILENAMES over files in {FOLDERS} folders', NAME_SIZES,
                          setup_folder_names, [
                              zop('FILENAMES', 'd.zop', names, removing('names.txt')),
                              peer('os.walk + fnmatch', 'd.py', names, removing('names.txt'))],
                          'files'))
    found.append(Scenario('d-archive', '(d) FILENAMES over archive members', NAME_SIZES,
                          setup_member_names, [
                              zop('FILENAMES', 'dz.zop', names, restoring_archive),
                              peer('zipfile.namelist()', 'dz.py', names, restoring_archive)],
                          'members'))
    found.append(Scenario('e', '(e) INTEGER list refilled from a STREAM', NUMBER_SIZES,
                          setup_numbers, [zop('l = s', 'e.zop', numbers, removing('out.txt'))],
                          'numbers'))
    return found


SCRIPTS = {
    'a.zop': STREAM_ZOP, 'b.zop': MEMBER_ZOP, 'c.zop': COPY_ZOP, 'd.zop': FOLDER_NAMES_ZOP,
    'dz.zop': MEMBER_NAMES_ZOP, 'e.zop': NUMBERS_ZOP, 'a.py': PY_STREAM, 'b.py': PY_MEMBER,
    'c.py': PY_COPY, 'd.py': PY_FOLDER_NAMES, 'dz.py': PY_MEMBER_NAMES,
}


def leftover_scratch(scratch):
    return sorted(p.name for p in scratch.glob('zopgen-*'))


def run_once(measure_exe, case, folder, env, scratch):
    if case.prepare:
        case.prepare(folder)
    ms, kib, case.failure = zb.run_measured(measure_exe, case.argv, folder, env)
    case.failure = case.failure or case.check(folder)
    left = leftover_scratch(scratch) if case.zopgen else []
    if left:
        left_text = f'left {", ".join(left)} in TMPDIR'
        case.failure = f'{case.failure}; {left_text}' if case.failure else left_text
        for name in left:
            shutil.rmtree(scratch / name, ignore_errors=True)
    if case.failure:
        print(f'{TAG}: FAILED: {case.name}: {case.failure}', file=sys.stderr)
        return None
    return ms, kib


def measure(measure_exe, scenario, folder, n, runs, env, scratch):
    zb.timed_rounds(scenario.cases, n, runs,
                    lambda case: run_once(measure_exe, case, folder, env, scratch))


def row(scenario, case, n):
    line = f'  {case.name:<40} {n:>12,} {case.ms[n]:>10.1f} {case.kib[n] * 1024 / 1e6:>8.1f}'
    if scenario.per_byte:
        line += f' {case.kib[n] * 1024 / scenario.input_bytes[n]:>8.2f}'
    return line


def growth(scenario, case):
    t, m, ok = zb.growth(case, *scenario.sizes)
    print(f'  {scenario.key:<10} {case.name}: time x{t:.2f}, peak RSS x{m:.2f} '
          f'(limit x{zb.GROWTH_LIMIT}): {"ok" if ok else "FAILED"}')
    return ok


def selected(found, only):
    if not only:
        return found, []
    wanted = [w.strip() for w in only.split(',') if w.strip()]
    unknown = [w for w in wanted if not any(s.key == w or s.key.split('-')[0] == w for s in found)]
    return [s for s in found if s.key in wanted or s.key.split('-')[0] in wanted], unknown


def main():
    args, zopgen, measure_exe = zb.start(TAG, __doc__.splitlines()[0], RUNS, zb.scenario_option)
    chosen, unknown = selected(scenarios(zopgen, sys.executable or 'python3'), args.only)
    if unknown or not chosen:
        print(f'{TAG}: unknown scenario {", ".join(unknown) or args.only}', file=sys.stderr)
        return 2

    with tempfile.TemporaryDirectory(prefix='zop-files-bench-') as name:
        temp = Path(name)
        scratch = temp / 'tmp'
        scratch.mkdir()
        env = zb.clean_environment()
        env['TMPDIR'] = str(scratch)
        print(f'bench/files: median wall time of {args.runs} runs, peak RSS of the child '
              '(MB = 10^6 bytes; B/B: peak RSS per input byte)')
        print(f'  {"case":<40} {"N":>12} {"ms":>10} {"MB":>8} {"B/B":>8}')
        for scenario in chosen:
            print(f' {scenario.title} (N {scenario.unit}):')
            for n in scenario.sizes:
                folder = temp / f'{scenario.key}-{n}'
                folder.mkdir()
                for script, text in SCRIPTS.items():
                    zb.write(folder, script, text)
                scenario.input_bytes[n] = scenario.setup(folder, n)
                measure(measure_exe, scenario, folder, n, args.runs, env, scratch)
                for case in scenario.cases:
                    if n in case.ms:
                        print(row(scenario, case, n))
                shutil.rmtree(folder)
        left = leftover_scratch(scratch)

    ok = True
    print('zopGen growth from N to 4N:')
    for scenario in chosen:
        for case in scenario.cases:
            if case.zopgen and not case.failure:
                ok = growth(scenario, case) and ok
    if left:
        print(f'{TAG}: FAILED: TMPDIR holds {", ".join(left)} after the runs')
        ok = False
    failed = [f'{s.key}: {c.name}' for s in chosen for c in s.cases if c.failure]
    for name in failed:
        print(f'{TAG}: FAILED: {name} (see above)')
    return 0 if ok and not failed else 1


if __name__ == '__main__':
    sys.exit(main())
