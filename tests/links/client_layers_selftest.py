#!/usr/bin/python3
"""The floor check itself, on small trees of its own: a clean tree passes,
and a planted upward include, upward link, unresolvable same-named header,
folder on no floor, feature edge the table does not hold (or table entry
no include uses), include or link into client/ from below it, include of a
library report/ does not link, or include through a macro fails, naming the
file and the edge.

  client_layers_selftest.py [--cmake PATH] [--generator NAME]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "client_layers_test.py")
CMAKE = "cmake"
GENERATOR = "Ninja"

# Seven folders on six floors; quiz and students share the feature floor,
# quiz includes students (the one edge of the tree's table).
LINKS = {
    "common": "",
    "widgets": "t_common",
    "session": "t_widgets",
    "students": "t_session",
    "quiz": "t_session t_students",
    "classroom": "t_quiz t_students",
    "app": "t_classroom",
}
INCLUDES = {
    "common": [],
    "widgets": ["common.h"],
    "session": ["widgets.h"],
    "students": ["session.h", "widgets.h"],
    "quiz": ["students.h", "session.h"],
    "classroom": ["quiz.h", "sub/deep.h"],
    "app": ["classroom.h"],
}
EDGES = [["quiz", "students", "the tree's one edge"]]


def clean_tree():
    files = {
        "CMakeLists.txt":
            "cmake_minimum_required(VERSION 3.16)\n"
            "project(layers_check LANGUAGES CXX)\n"
            "foreach(_area %s)\n  add_subdirectory(client/${_area})\nendforeach()\n"
            "foreach(_top core report)\n"
            "  if(EXISTS ${CMAKE_SOURCE_DIR}/${_top}/CMakeLists.txt)\n"
            "    add_subdirectory(${_top})\n  endif()\nendforeach()\n"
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
    """The clean tree (below tree/) with files added (text) or appended to
    (+text)."""
    files = clean_tree()
    for rel, text in changes.items():
        if text.startswith("+"):
            files[rel] = files[rel] + text[1:]
        else:
            files[rel] = text
    return {"tree/" + rel: text for rel, text in files.items()}


def run_check(files, edges):
    with tempfile.TemporaryDirectory(prefix="ktvo-layers-self-") as temp:
        for rel, text in files.items():
            path = os.path.join(temp, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        table = os.path.join(temp, "edges.json")
        with open(table, "w", encoding="utf-8") as f:
            json.dump(edges, f)
        run = subprocess.run(
            ["/usr/bin/python3", CHECK, "--source", os.path.join(temp, "tree"), "--cmake",
             CMAKE, "--generator", GENERATOR, "--feature-edges", table],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
        return run.returncode, run.stdout.decode("utf-8", "replace")


# (what, changes to the clean tree, passes, texts the output must hold[,
# edge table in place of EDGES])
CASES = [
    ("clean tree: downward, peer and path includes", {}, True,
     ["every include and link", "feature edges: 1, includes along them: 1"]),
    ("include into a higher floor, off the include path",
     {"client/widgets/widgets.cpp": '+#include "app.h"\n'}, False,
     ['client/widgets/widgets.cpp:4 includes "app.h" (client/app/app.h): widgets → app']),
    ("include into a higher floor, found along the include path of the folder's target",
     {"client/common/loose.h": '#pragma once\n#include "classroom.h"\n',
      "client/common/CMakeLists.txt":
          "+target_include_directories(t_common PRIVATE ${CMAKE_SOURCE_DIR}/client/classroom)\n"},
     False, ['client/common/loose.h:2 includes "classroom.h" (client/classroom/classroom.h): '
             'common → classroom']),
    ("the session floor includes a feature",
     {"client/session/session.cpp": '+#include "quiz.h"\n'}, False,
     ['client/session/session.cpp:4 includes "quiz.h" (client/quiz/quiz.h): session → quiz']),
    ("link into a higher floor",
     {"client/common/CMakeLists.txt": "+target_link_libraries(t_common PRIVATE t_quiz)\n"},
     False, ["client/common/CMakeLists.txt:3 links t_common to t_quiz (client/quiz): common → quiz",
             "upward edge common → quiz: 0 include(s), 1 link(s)"]),
    ("a feature include the edge table does not hold",
     {"client/students/students.cpp": '+#include "quiz.h"\n'}, False,
     ["client/students/students.cpp:5: 1 include(s) from students into quiz",
      "an edge the feature table (FEATURE_EDGES) does not hold",
      "knot: 2 folders (quiz, students), 2 edges, 2 includes"]),
    ("an edge of the table that no include uses", {}, False,
     ["the feature edge students → quiz of the table is used by no include: take it out"],
     EDGES + [["students", "quiz", "gone"]]),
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
    ("core includes a client header",
     {"core/core.h": '#pragma once\n#include "../client/widgets/widgets.h"\n'}, False,
     ['core/core.h:2 includes "../client/widgets/widgets.h" (client/widgets/widgets.h): '
      "core never includes client/"]),
    ("core links a client library",
     {"core/core.cpp": "int core() { return 0; }\n",
      "core/CMakeLists.txt": "add_library(t_core STATIC core.cpp)\n"
                             "target_link_libraries(t_core PRIVATE t_common)\n"}, False,
     ["core/CMakeLists.txt:2 links t_core to t_common (client/common): core never links client/"]),
    ("report includes the client headers of what it links, and only those",
     {"report/report.cpp": '#include "common.h"\n#include "widgets.h"\n',
      "report/CMakeLists.txt":
          "add_library(t_report STATIC report.cpp)\n"
          "target_link_libraries(t_report PRIVATE t_common)\n"
          "target_include_directories(t_report PRIVATE ${CMAKE_SOURCE_DIR}/client/widgets)\n"},
     False, ['report/report.cpp:2 includes "widgets.h" (client/widgets/widgets.h), of t_widgets, '
             "which t_report does not link"]),
    ("an include through a macro defined above it",
     {"client/widgets/widgets.cpp": '+#define UP_THERE "app.h"\n#include UP_THERE\n'}, False,
     ['client/widgets/widgets.cpp:5 includes "app.h" (client/app/app.h): widgets → app']),
    ("an include through a macro of the target's definitions",
     {"client/widgets/widgets.cpp": "+#include UP_THERE\n",
      "client/widgets/CMakeLists.txt":
          '+target_compile_definitions(t_widgets PRIVATE "UP_THERE=\\"app.h\\"")\n'}, False,
     ['client/widgets/widgets.cpp:4 includes "app.h" (client/app/app.h): widgets → app']),
    ("an include through a macro the check cannot resolve",
     {"client/widgets/widgets.cpp": "+#include SOMEWHERE\n"}, False,
     ["client/widgets/widgets.cpp:4 includes through the macro SOMEWHERE, which the check "
      "cannot resolve"]),
]


class ClientLayersCheck(unittest.TestCase):
    def test_cases(self):
        for case in CASES:
            what, changes, passes, texts = case[:4]
            edges = case[4] if len(case) > 4 else EDGES
            with self.subTest(what):
                code, output = run_check(planted(changes), edges)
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
