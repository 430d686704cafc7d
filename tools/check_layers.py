#!/usr/bin/env python3
"""Fails when a source folder reaches upward: an #include or a target_link_libraries
naming a layer its own layer may not use.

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
