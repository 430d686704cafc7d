#!/usr/bin/env python3
"""Runs check_layers.py on small fake trees: a clean one passes, and each kind of upward
reference fails naming the file and line."""
import os
import subprocess
import sys
import tempfile

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

CLEAN = {
    "platform/File.h": "#pragma once\n#include <string>\n",
    "foundation/Text.h": '#include "platform/File.h"\n#include "foundation/Other.h"\n',
    "foundation/CMakeLists.txt": "target_link_libraries(zop_foundation PUBLIC zop_platform)\n",
    "variables/Var.cpp": '#include "foundation/Text.h"\n#include "platform/File.h"\n',
    "variables/Dir.cpp": '#include "platform/libraries/Zip.h"\n',
    "variables/CMakeLists.txt": "target_link_libraries(zop_variables PUBLIC zop_runtime zop_platform_libraries)\n",
    "platform/libraries/Zip.cpp": '#include "platform/libraries/Zip.h"\n#include "platform/File.h"\n',
    "apps/zopEdit/main.cpp": '#include "editor/projects/Project.h"\n#include "editor/shell/Shell.h"\n'
                             '#include "foundation/Text.h"\n',
    "patterns/Run.cpp": '#include "patterns/Run.h"\n#include "types/Type.h"\n#include "patterns/PatternGrammar.h"\n'
                        '#include "patterns/Step.h"\n',
    "patterns/Run.h": '#include "patterns/Context.h"\n',
    "patterns/Step.cpp": '#include "patterns/Step.h"\n#include "patterns/Context.h"\n',
    "patterns/Context.h": "#pragma once\n",
    "apps/zopGen/main.cpp": '#include "patterns/Run.h"\n',
    "apps/zopGen/CMakeLists.txt": "target_link_libraries(zopGen PRIVATE\n  zop_patterns)\n",
    "tests/variables/Support.h": '#include "tests/support/TempDir.h"\n',
    "tests/patterns/RunTest.cpp": '#include "tests/variables/Support.h"\n#include "variables/Var.h"\n',
    "tests/platform/libraries/ZipTest.cpp": '#include "platform/libraries/Zip.h"\n',
    "tests/CMakeLists.txt": "zop_add_test_suite(types zop_types)\n",
}

# Each case: the file to add, its text, and what the report must contain.
UPWARD = [
    ("foundation/Bad.cpp", '#include "platform/File.h"\n\n#include "variables/Var.h"\n',
     "foundation/Bad.cpp:3: foundation includes variables/Var.h (variables)"),
    ("variables/CMakeLists.txt", "add_library(zop_variables)\ntarget_link_libraries(zop_variables\n"
     "  PUBLIC zop_foundation zop_types)\n",
     "variables/CMakeLists.txt:2: variables links zop_types (types)"),
    ("clip/Clip.h", '#include "patterns/Run.h"\n', "clip/Clip.h:1: clip includes patterns/Run.h"),
    ("foundation/Text.cpp", '#include "runtime/Message.h"\n',
     "foundation/Text.cpp:1: foundation includes runtime/Message.h (runtime)"),
    ("editor/shell/Shell.cpp", '#include "runtime/RunState.h"\n',
     "editor/shell/Shell.cpp:1: editor_shell includes runtime/RunState.h (runtime)"),
    ("clip/CMakeLists.txt", "target_link_libraries(zop_clip INTERFACE zop_runtime)\n",
     "clip/CMakeLists.txt:1: clip links zop_runtime (runtime)"),
    ("tests/types/Bad.cpp", '#include "tests/patterns/Helper.h"\n',
     "tests/types/Bad.cpp:1: tests of types include tests/patterns/Helper.h"),
    ("tests/variables/Bad.cpp", '#include "types/Type.h"\n',
     "tests/variables/Bad.cpp:1: tests of variables include"),
    ("platform/Test.h", '#include "tests/support/TempDir.h"\n',
     "platform/Test.h:1: platform includes test code"),
    ("tests/CMakeLists.txt", "zop_add_test_suite(types zop_patterns)\n",
     "tests/CMakeLists.txt:1: tests of types link zop_patterns"),
    ("tests/CMakeLists.txt", "zop_add_generator_test_suite(variables zop_types)\n",
     "tests/CMakeLists.txt:1: tests of variables link zop_types"),
    # Archives and downloads: the generator's layers only.
    ("platform/Clip.cpp", '#include "platform/libraries/Web.h"\n',
     "platform/Clip.cpp:1: platform includes platform/libraries/Web.h (platform_libraries)"),
    ("runtime/Log.cpp", '#include "platform/libraries/Zip.h"\n',
     "runtime/Log.cpp:1: runtime includes platform/libraries/Zip.h (platform_libraries)"),
    ("editor/shell/Open.cpp", '#include "platform/libraries/Zip.h"\n',
     "editor/shell/Open.cpp:1: editor_shell includes platform/libraries/Zip.h (platform_libraries)"),
    ("icon/CMakeLists.txt", "target_link_libraries(zop_icon PRIVATE zop_platform_libraries)\n",
     "icon/CMakeLists.txt:1: icon links zop_platform_libraries (platform_libraries)"),
    ("tests/clip/Bad.cpp", '#include "platform/libraries/Web.h"\n',
     "tests/clip/Bad.cpp:1: tests of clip includes platform/libraries/Web.h"),
    ("platform/libraries/Bad.cpp", '#include "foundation/Text.h"\n',
     "platform/libraries/Bad.cpp:1: platform_libraries includes foundation/Text.h (foundation)"),
    # zopEdit stands on the editor's layers, not on the generator's.
    ("apps/zopEdit/Bad.cpp", '#include "patterns/Run.h"\n',
     "apps/zopEdit/Bad.cpp:1: zopEdit includes patterns/Run.h (patterns)"),
    ("apps/zopEdit/CMakeLists.txt", "target_link_libraries(zopEdit PRIVATE zop_generator_app)\n",
     "apps/zopEdit/CMakeLists.txt:1: zopEdit links zop_generator_app (apps)"),
    ("tests/apps/zopEdit/Bad.cpp", '#include "variables/Var.h"\n',
     "tests/apps/zopEdit/Bad.cpp:1: tests of zopEdit includes variables/Var.h (variables)"),
    # File pairs inside patterns/ include each other in a loop: directly, from a header,
    # and through a third pair.
    ("patterns/Step.h", '#include "patterns/Run.h"\n',
     "patterns/Run.cpp:4: includes patterns/Step.h, which includes it back (Step -> Run); 2 file pairs"),
    ("patterns/Context.cpp", '#include "patterns/Context.h"\n#include "patterns/Step.h"\n',
     "patterns/Context.cpp:2: includes patterns/Step.h, which includes it back (Step -> Context); 2 file pairs"),
    ("patterns/Context.cpp", '#include "patterns/Run.h"\n',
     "patterns/Context.cpp:1: includes patterns/Run.h, which includes it back (Run -> Context); 3 file pairs"),
]


def write_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)


def run(root):
    result = subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)
    return result.returncode, result.stdout + result.stderr


def main():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, CLEAN)
        code, output = run(root)
        if code != 0:
            failures.append(f"clean tree: exit {code}\n{output}")
    for path, text, expected in UPWARD:
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, {**CLEAN, path: text})
            code, output = run(root)
            if code == 0 or expected not in output or len(output.splitlines()) != 1:
                failures.append(f"{path}: exit {code}, expected one line with\n  {expected}\n"
                                f"got:\n{output}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
