#!/usr/bin/env python3
"""Fails when a source folder reaches upward: an #include or a target_link_libraries
naming a layer its own layer may not use; and, inside the folders that keep an order of
their own files, when file pairs include each other in a loop.

  check_layers.py <source dir>

Prints each violation as file:line: what points where, and exits 1 when there is one.
"""
import os
import re
import sys

# The layers, lowest first: name, folders, libraries, and the layers it uses directly
# (it may also use whatever those use). Adding a layer is one line.
LAYERS = [
    ("platform", ["platform"], ["zop_platform"], []),
    # libzip and libcurl: the generator's layers only.
    ("platform_libraries", ["platform/libraries"], ["zop_platform_libraries"], ["platform"]),
    ("foundation", ["foundation"], ["zop_foundation"], ["platform"]),
    ("runtime", ["runtime"], ["zop_runtime"], ["foundation"]),
    ("variables", ["variables"], ["zop_variables"], ["runtime", "platform_libraries"]),
    ("types", ["types"], ["zop_types"], ["variables"]),
    ("patterns", ["patterns"], ["zop_patterns"], ["types"]),
    ("editor_shell", ["editor/shell"], ["zop_editor_shell"], ["foundation"]),
    ("editor_projects", ["editor/projects"], ["zop_editor_projects"], ["editor_shell"]),
    ("clip", ["clip"], ["zop_clip", "zop_clip_x11"], ["foundation"]),
    ("icon", ["icon"], ["zop_icon"], ["foundation"]),
    ("apps", ["apps"], ["zop_generator_app"], ["patterns"]),
    ("zopEdit", ["apps/zopEdit"], [], ["editor_projects"]),
    ("zopClip", ["apps/zopClip"], [], ["clip"]),
    ("zopIcon", ["apps/zopIcon"], [], ["icon"]),
]

# Folders whose file pairs (a .cpp with the .h of its name) stand in one order: no include
# inside the folder runs from a pair back to one that includes it, directly or through
# others. A pair that needs one above it reaches it through an interface the run carries.
ORDERED_FOLDERS = ["patterns"]

# Test helpers any test folder may include.
TEST_SUPPORT = "tests/support"

# Known upward references that need a design change, not a small fix. To be removed:
# each entry goes when its reference does. (file, layer it reaches)
KNOWN_UPWARD = set()

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".inc", ".y")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
LINK = re.compile(r"\btarget_link_libraries\s*\(([^)]*)\)", re.S)
# zop_add_test_suite and its variants (zop_add_generator_test_suite).
TEST_SUITE = re.compile(r"\bzop_add_\w*test_suite\s*\(\s*(\S+)\s+(\S+)\s*\)")


class Layers:
    def __init__(self, table):
        self.names = [row[0] for row in table]
        self.folders = {row[0]: row[1] for row in table}
        self.library_layer = {lib: row[0] for row in table for lib in row[2]}
        uses = {row[0]: row[3] for row in table}
        for name, used in uses.items():
            for other in used:
                if other not in uses or self.names.index(other) >= self.names.index(name):
                    raise SystemExit(f"layer table: {name} uses {other}, which is not below it")
        self.allowed = {}
        for name in self.names:  # lowest first, so every used layer is done already
            reach = {name}
            for other in uses[name]:
                reach |= self.allowed[other]
            self.allowed[name] = reach

    def layer_of(self, path):
        """The layer whose folder is the longest prefix of path, or None."""
        best, best_len = None, -1
        for name, folders in self.folders.items():
            for folder in folders:
                if (path == folder or path.startswith(folder + "/")) and len(folder) > best_len:
                    best, best_len = name, len(folder)
        return best

    def test_target(self, path):
        """For a path under tests/: ("support", None), ("tests", layer) or None."""
        if path == TEST_SUPPORT or path.startswith(TEST_SUPPORT + "/"):
            return ("support", None)
        if path.startswith("tests/"):
            layer = self.layer_of(path[len("tests/"):])
            return ("tests", layer) if layer else None
        return None


def source_files(root, folder):
    top = os.path.join(root, folder)
    for directory, subdirs, files in os.walk(top):
        subdirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(directory, name), root)


def cmake_files(root, folder):
    top = os.path.join(root, folder)
    for directory, subdirs, files in os.walk(top):
        subdirs.sort()
        if "CMakeLists.txt" in files:
            yield os.path.relpath(os.path.join(directory, "CMakeLists.txt"), root)


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
        return f.read()


def check_includes(root, layers, path, layer, in_tests, out):
    for number, line in enumerate(read(root, path).splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        target = match.group(1)
        test = layers.test_target(target)
        if test:
            if not in_tests:
                out.append(f"{path}:{number}: {layer} includes test code {target}")
                continue
            kind, reached = test
            if kind == "support" or reached in layers.allowed[layer]:
                continue
            if (path, "tests/" + layers.folders[reached][0]) in KNOWN_UPWARD:
                continue
            out.append(f"{path}:{number}: tests of {layer} include {target} (tests of {reached})")
            continue
        reached = layers.layer_of(target)
        if reached is None or reached in layers.allowed[layer]:
            continue
        if (path, reached) in KNOWN_UPWARD:
            continue
        who = f"tests of {layer}" if in_tests else layer
        out.append(f"{path}:{number}: {who} includes {target} ({reached})")


def check_links(root, layers, path, layer, out):
    text = read(root, path)
    for match in LINK.finditer(text):
        number = text.count("\n", 0, match.start()) + 1
        for word in match.group(1).split()[1:]:
            reached = layers.library_layer.get(word)
            if reached is not None and reached not in layers.allowed[layer]:
                out.append(f"{path}:{number}: {layer} links {word} ({reached})")


def check_test_suites(root, layers, path, out):
    text = read(root, path)
    for match in TEST_SUITE.finditer(text):
        number = text.count("\n", 0, match.start()) + 1
        folder, library = match.groups()
        layer = layers.layer_of(folder)
        reached = layers.library_layer.get(library)
        if layer and reached and reached not in layers.allowed[layer]:
            out.append(f"{path}:{number}: tests of {layer} link {library} ({reached})")


def pair_includes(root, folder):
    """stem -> [(path, line, included stem)] for the includes between the folder's own files."""
    edges = {}
    for path in source_files(root, folder):
        if os.path.dirname(path) != folder:
            continue
        stem = os.path.splitext(os.path.basename(path))[0]
        edges.setdefault(stem, [])
        for number, line in enumerate(read(root, path).splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or os.path.dirname(match.group(1)) != folder:
                continue
            target = os.path.splitext(os.path.basename(match.group(1)))[0]
            if target != stem:
                edges[stem].append((path, number, target))
    return edges


def loops(edges):
    """The groups of stems that reach each other (Tarjan), each sorted; singles left out."""
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def visit(start):
        # Iterative, so that a long chain of files needs no deep recursion.
        work = [(start, iter(edges.get(start, ())))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            stem, targets = work[-1]
            advanced = False
            for _, _, target in targets:
                if target not in index:
                    index[target] = low[target] = len(index)
                    stack.append(target)
                    on_stack.add(target)
                    work.append((target, iter(edges.get(target, ()))))
                    advanced = True
                    break
                if target in on_stack:
                    low[stem] = min(low[stem], index[target])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[stem])
            if low[stem] == index[stem]:
                group = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    group.append(member)
                    if member == stem:
                        break
                if len(group) > 1:
                    groups.append(sorted(group))

    for stem in sorted(edges):
        if stem not in index:
            visit(stem)
    return sorted(groups)


def way_back(edges, group, start, goal):
    """The shortest chain of stems inside group from start to goal."""
    previous, queue = {start: None}, [start]
    for stem in queue:
        if stem == goal:
            break
        for _, _, target in edges.get(stem, ()):
            if target in group and target not in previous:
                previous[target] = stem
                queue.append(target)
    chain, stem = [], goal
    while stem is not None:
        chain.append(stem)
        stem = previous[stem]
    return list(reversed(chain))


def check_file_order(root, folder, out):
    edges = pair_includes(root, folder)
    for group in loops(edges):
        members = set(group)
        # One line a loop: its first include by path and line, and the way back.
        path, number, target = min(
            (edge for stem in group for edge in edges[stem] if edge[2] in members))
        stem = os.path.splitext(os.path.basename(path))[0]
        chain = " -> ".join(way_back(edges, members, target, stem))
        out.append(f"{path}:{number}: includes {folder}/{target}.h, which includes it back ({chain}); "
                   f"{len(group)} file pairs in the loop")


def check(root, table=LAYERS):
    layers = Layers(table)
    out = []
    for name in layers.names:
        for folder in layers.folders[name]:
            for path in source_files(root, folder):
                if layers.layer_of(path) == name:  # not a deeper layer's folder
                    check_includes(root, layers, path, name, False, out)
            for path in cmake_files(root, folder):
                if layers.layer_of(path) == name:
                    check_links(root, layers, path, name, out)
            for path in source_files(root, os.path.join("tests", folder)):
                if layers.layer_of(path[len("tests/"):]) == name:
                    check_includes(root, layers, path, name, True, out)
    for folder in ORDERED_FOLDERS:
        if os.path.isdir(os.path.join(root, folder)):
            check_file_order(root, folder, out)
    tests_cmake = os.path.join(root, "tests", "CMakeLists.txt")
    if os.path.exists(tests_cmake):
        check_test_suites(root, layers, "tests/CMakeLists.txt", out)
    return out


def main(argv):
    if len(argv) != 2:
        print(f"usage: {argv[0]} <source dir>", file=sys.stderr)
        return 2
    violations = check(argv[1])
    for line in violations:
        print(line)
    return 1 if violations else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
