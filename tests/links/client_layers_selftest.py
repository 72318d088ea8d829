#!/usr/bin/python3
"""The floor check itself, on small trees of its own: a clean tree passes,
and a planted upward include, upward link, unresolvable same-named header
or folder on no floor fails, naming the file and the edge.

  client_layers_selftest.py [--cmake PATH] [--generator NAME]
"""
import argparse
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "client_layers_test.py")
CMAKE = "cmake"
GENERATOR = "Ninja"

# Six folders on five floors; quiz and students share one and use each other.
LINKS = {
    "common": "",
    "widgets": "t_common",
    "students": "t_widgets",
    "quiz": "t_widgets t_students",
    "classroom": "t_quiz t_students",
    "app": "t_classroom",
}
INCLUDES = {
    "common": [],
    "widgets": ["common.h"],
    "students": ["widgets.h"],
    "quiz": ["students.h", "widgets.h"],
    "classroom": ["quiz.h", "sub/deep.h"],
    "app": ["classroom.h"],
}


def clean_tree():
    files = {
        "CMakeLists.txt":
            "cmake_minimum_required(VERSION 3.16)\n"
            "project(layers_check LANGUAGES CXX)\n"
            "foreach(_area %s)\n  add_subdirectory(client/${_area})\nendforeach()\n"
            % " ".join(LINKS),
        "client/common/sub/deep.h": "#pragma once\n",
    }
    for area, links in LINKS.items():
        files["client/%s/CMakeLists.txt" % area] = (
            "add_library(t_{0} STATIC {0}.cpp {0}.h)\n"
            "target_include_directories(t_{0} PUBLIC ${{CMAKE_CURRENT_SOURCE_DIR}})\n"
            .format(area)
            + ("target_link_libraries(t_%s PUBLIC %s)\n" % (area, links) if links else ""))
        files["client/%s/%s.h" % (area, area)] = "#pragma once\n"
        files["client/%s/%s.cpp" % (area, area)] = "".join(
            '#include "%s"\n' % name for name in [area + ".h"] + INCLUDES[area]) + \
            "#include <vector>\n"
    return files


def planted(changes):
    """The clean tree with files added (text) or appended to (+text)."""
    files = clean_tree()
    for rel, text in changes.items():
        if text.startswith("+"):
            files[rel] = files[rel] + text[1:]
        else:
            files[rel] = text
    return files


def run_check(files):
    with tempfile.TemporaryDirectory(prefix="ktvo-layers-self-") as temp:
        for rel, text in files.items():
            path = os.path.join(temp, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        run = subprocess.run(
            ["/usr/bin/python3", CHECK, "--source", temp, "--cmake", CMAKE,
             "--generator", GENERATOR],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return run.returncode, run.stdout.decode("utf-8", "replace")


# (what, changes to the clean tree, passes, texts the output must hold)
CASES = [
    ("clean tree: downward, peer and path includes", {}, True, ["every include and link"]),
    ("include into a higher floor, off the include path",
     {"client/widgets/widgets.cpp": '+#include "app.h"\n'}, False,
     ['client/widgets/widgets.cpp:4 includes "app.h" (client/app/app.h): widgets → app']),
    ("include into a higher floor, found along the include path of the folder's target",
     {"client/common/loose.h": '#pragma once\n#include "classroom.h"\n',
      "client/common/CMakeLists.txt":
          "+target_include_directories(t_common PRIVATE ${CMAKE_SOURCE_DIR}/client/classroom)\n"},
     False, ['client/common/loose.h:2 includes "classroom.h" (client/classroom/classroom.h): '
             'common → classroom']),
    ("link into a higher floor",
     {"client/common/CMakeLists.txt": "+target_link_libraries(t_common PRIVATE t_quiz)\n"},
     False, ["client/common/CMakeLists.txt:3 links t_common to t_quiz (client/quiz): common → quiz",
             "upward edge common → quiz: 0 include(s), 1 link(s)"]),
    ("a header outside client/ of a higher header's name, on the include path",
     {"core/app.h": "#pragma once\n",
      "client/widgets/widgets.cpp": '+#include "app.h"\n',
      "client/widgets/CMakeLists.txt":
          "+target_include_directories(t_widgets PRIVATE ${CMAKE_SOURCE_DIR}/core)\n"},
     True, ["every include and link"]),
    ("one name in two folders: the include path tells which",
     {"client/common/names.h": "#pragma once\n", "client/app/names.h": "#pragma once\n",
      "client/widgets/widgets.cpp": '+#include "names.h"\n'},
     True, ["every include and link"]),
    ("one name in two folders, neither on the include path",
     {"client/classroom/other.h": "#pragma once\n", "client/app/other.h": "#pragma once\n",
      "client/quiz/quiz.cpp": '+#ifdef _WIN32\n#include "other.h"\n#endif\n'},
     False, ['client/quiz/quiz.cpp:6 includes "other.h"', "client/app and client/classroom",
             "SAME_NAME"]),
    ("a folder on no floor",
     {"client/shell/shell.h": "#pragma once\n"}, False,
     ["client/shell (e.g. client/shell/shell.h) is on no floor"]),
]


class ClientLayersCheck(unittest.TestCase):
    def test_cases(self):
        for what, changes, passes, texts in CASES:
            with self.subTest(what):
                code, output = run_check(planted(changes))
                self.assertEqual(code == 0, passes, output)
                for text in texts:
                    self.assertIn(text, output)


def main():
    global CMAKE, GENERATOR
    parser = argparse.ArgumentParser()
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="Ninja")
    args, rest = parser.parse_known_args()
    CMAKE, GENERATOR = args.cmake, args.generator
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
