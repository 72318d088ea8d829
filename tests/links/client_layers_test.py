#!/usr/bin/python3
"""The client's floors: which client folder may include and link which.

Configures the project afresh (tests off) into a temporary folder, with
CMake's file API (each target's folder, sources and include path) and its
--graphviz link graph, and fails on an include or a link from a folder into
a folder on a higher floor, naming the file and the edge.

  client_layers_test.py --source DIR [--cmake PATH] [--generator NAME]
  client_layers_test.py --table       (prints the allowed edges)

The rule: a folder may include and link its own floor and every floor below.
Folders on one floor may use each other: the features do today (the board
opens the quizzes and the student list, the chat page the screenshots, the
student list the timer) and no order among them would hold without turning
half their calls into signals; a cycle of libraries among them is
KtVoLinks.graph's to catch. A folder below client/ that is on no floor
fails the check until it is given one.

Includes are resolved as the compiler does: a quoted name in the including
file's folder first, then along the include path of the file's target (a
file in no target takes the path of a target of its folder). An include the
path does not find (one for another platform) falls back to the client's
headers by name; a name held by two client folders is told apart there only
by SAME_NAME. Headers outside client/ and generated ones are no floor.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

# Bottom to top. A folder's subfolders stand on its floor.
FLOORS = [
    ("ground", ["client/resources"]),
    ("common", ["client/common"]),
    ("widgets", ["client/widgets"]),
    ("features", ["client/players", "client/quiz", "client/students", "client/tools",
                  "client/board", "client/webpanels", "client/studyroom",
                  "client/devicecheck"]),
    ("classroom", ["client/classroom"]),
    ("app", ["client/app"]),
]

# A header name held by two client folders, for the includes the include
# path does not resolve: the folder a bare include of it means.
SAME_NAME = {}

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
GRAPH_NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
GRAPH_EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')
ADD_TARGET = re.compile(r'\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)')
LINK_CALL = re.compile(r'\btarget_link_libraries\s*\(([^)]*)\)', re.S)


def floor_table():
    """Folder -> its floor's index, bottom 0."""
    table = {}
    for index, (_, folders) in enumerate(FLOORS):
        for folder in folders:
            table[folder] = index
    return table


def short(folder):
    return folder[len("client/"):] if folder.startswith("client/") else folder


class Floors:
    def __init__(self):
        self.table = floor_table()
        self.unplaced = {}  # folder -> example path

    def folder_of(self, rel):
        """The table's folder of a path below the source folder, or None when
        the path is not below client/ (or is client/'s own file)."""
        parts = rel.split("/")
        if parts[0] != "client" or len(parts) < 3:
            return None
        for depth in range(len(parts) - 1, 1, -1):
            candidate = "/".join(parts[:depth])
            if candidate in self.table:
                return candidate
        folder = "/".join(parts[:2])
        self.unplaced.setdefault(folder, rel)
        return folder

    def floor(self, folder):
        return self.table.get(folder)


def configure(source, cmake, generator, temp):
    build = os.path.join(temp, "build")
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query)
    open(os.path.join(query, "codemodel-v2"), "w").close()
    with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as options:
        options.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
                      "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
    dot = os.path.join(temp, "links.dot")
    run = subprocess.run(
        [cmake, "-S", source, "-B", build, "-G", generator, "-DKTVO_BUILD_TESTS=OFF",
         "--graphviz=" + dot],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
    if run.returncode != 0:
        sys.stderr.write(run.stdout.decode("utf-8", "replace")[-4000:])
        fail("the configure failed (exit %d)" % run.returncode)
    return build, dot


def read_codemodel(build, source):
    """Target name -> (folder of its CMake file, [sources], [include dirs]),
    relative sources and folders, absolute include dirs."""
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    index = [f for f in os.listdir(reply) if f.startswith("codemodel-v2-")]
    if not index:
        fail("the configure left no code model in " + reply)
    with open(os.path.join(reply, index[0]), encoding="utf-8") as f:
        model = json.load(f)
    targets = {}
    for entry in model["configurations"][0]["targets"]:
        with open(os.path.join(reply, entry["jsonFile"]), encoding="utf-8") as f:
            target = json.load(f)
        includes = []
        for group in target.get("compileGroups", []):
            for item in group.get("includes", []):
                if item["path"] not in includes:
                    includes.append(item["path"])
        sources = []
        for item in target.get("sources", []):
            path = item["path"]
            if os.path.isabs(path):
                path = os.path.relpath(path, source)
            if not path.startswith(".."):
                sources.append(path.replace(os.sep, "/"))
        targets[target["name"]] = (target["paths"]["source"], sources, includes)
    return targets


def read_graph(dot):
    names = {}
    edges = []
    with open(dot, encoding="utf-8") as f:
        for line in f:
            node = GRAPH_NODE.match(line)
            if node:
                names[node.group(1)] = node.group(2)
                continue
            edge = GRAPH_EDGE.match(line)
            if edge:
                edges.append((edge.group(1), edge.group(2)))
    return sorted({(names[a], names[b]) for a, b in edges if a in names and b in names})


def cmake_files(source):
    for root, dirs, files in os.walk(os.path.join(source, "client")):
        dirs.sort()
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.join(root, name)


def read_cmake_text(source):
    """Where each client target is made (for the interface libraries the code
    model leaves out) and where each target_link_libraries call names a
    library: {target: folder}, {(target, library): "file:line"}."""
    made = {}
    calls = {}
    for path in cmake_files(source):
        rel = os.path.relpath(path, source).replace(os.sep, "/")
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        # Comments out, lines kept.
        text = re.sub(r"#[^\n]*", "", text)
        for match in ADD_TARGET.finditer(text):
            made.setdefault(match.group(1), os.path.dirname(rel))
        for match in LINK_CALL.finditer(text):
            words = match.group(1).split()
            if not words:
                continue
            line = text.count("\n", 0, match.start()) + 1
            for word in words[1:]:
                calls.setdefault((words[0], word), "%s:%d" % (rel, line))
    return made, calls


class Headers:
    """The client's headers by name and by trailing path."""

    def __init__(self, files):
        self.by_name = {}
        for rel in files:
            if rel.endswith((".h", ".hpp", ".hh")):
                self.by_name.setdefault(os.path.basename(rel), []).append(rel)

    def lookup(self, name):
        """Client headers an include of name can mean."""
        return [rel for rel in self.by_name.get(os.path.basename(name), [])
                if rel == name or rel.endswith("/" + name)]


def client_files(source):
    out = []
    for root, dirs, files in os.walk(os.path.join(source, "client")):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                out.append(os.path.relpath(os.path.join(root, name), source).replace(os.sep, "/"))
    return out


def include_paths(files, targets):
    """File -> include dirs of its target (or of a target of its folder)."""
    of_file = {}
    of_folder = {}
    for name in sorted(targets):
        folder, sources, includes = targets[name]
        of_folder.setdefault(folder, includes)
        for rel in sources:
            of_file.setdefault(rel, includes)
    paths = {}
    for rel in files:
        if rel in of_file:
            paths[rel] = of_file[rel]
            continue
        folder = os.path.dirname(rel)
        while folder and folder not in of_folder:
            folder = os.path.dirname(folder)
        paths[rel] = of_folder.get(folder, [])
    return paths


def check(source, targets, graph, floors):
    source = os.path.realpath(source)
    files = client_files(source)
    headers = Headers(files)
    paths = include_paths(files, targets)
    made, calls = read_cmake_text(source)
    problems = []
    edges = {}

    def upward(where, text, low, high, kind):
        label = "%s → %s" % (short(low), short(high))
        problems.append("%s %s: %s" % (where, text, label))
        edges.setdefault(label, {"include": 0, "link": 0})[kind] += 1

    for rel in files:
        own = floors.folder_of(rel)
        if own is None or floors.floor(own) is None:
            continue
        with open(os.path.join(source, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, name = match.group(1) == '"', match.group(2)
            dirs = ([os.path.join(source, os.path.dirname(rel))] if quoted else []) + paths[rel]
            found = None
            for folder in dirs:
                candidate = os.path.join(folder, name)
                if os.path.isfile(candidate):
                    found = os.path.realpath(candidate)
                    break
            if found is not None:
                if not found.startswith(source + os.sep):
                    continue
                target = os.path.relpath(found, source).replace(os.sep, "/")
            else:
                held = headers.lookup(name)
                folders = sorted({floors.folder_of(h) for h in held})
                if not held:
                    continue
                if len(folders) > 1:
                    if name in SAME_NAME:
                        target = SAME_NAME[name] + "/" + os.path.basename(name)
                    else:
                        problems.append(
                            '%s:%d includes "%s", which the include path does not find and '
                            'which is in %s: say in SAME_NAME (client_layers_test.py) '
                            'which one it means'
                            % (rel, number, name, " and ".join(folders)))
                        continue
                else:
                    target = held[0]
            other = floors.folder_of(target)
            if other is None or other == own or floors.floor(other) is None:
                continue
            if floors.floor(other) > floors.floor(own):
                upward("%s:%d" % (rel, number), 'includes "%s" (%s)' % (name, target), own,
                       other, "include")

    def target_folder(name):
        if name in targets:
            return targets[name][0]
        return made.get(name)

    for low_target, high_target in graph:
        low_dir, high_dir = target_folder(low_target), target_folder(high_target)
        if low_dir is None or high_dir is None:
            continue
        low = floors.folder_of(low_dir + "/CMakeLists.txt")
        high = floors.folder_of(high_dir + "/CMakeLists.txt")
        if low is None or high is None or low == high:
            continue
        if floors.floor(low) is None or floors.floor(high) is None:
            continue
        if floors.floor(high) > floors.floor(low):
            where = calls.get((low_target, high_target), low_dir + "/CMakeLists.txt")
            upward(where, "links %s to %s (%s)" % (low_target, high_target, high_dir), low,
                   high, "link")

    for folder in sorted(floors.unplaced):
        problems.append("%s (e.g. %s) is on no floor of the table: give it one"
                        % (folder, floors.unplaced[folder]))
    return files, problems, edges


def fail(msg):
    print("client_layers_test: FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def print_table():
    for index, (name, folders) in enumerate(FLOORS):
        below = [short(f) for _, fs in FLOORS[:index] for f in fs]
        print("%d %-9s %s" % (index, name, ", ".join(short(f) for f in folders)))
        print("    may include and link: its own floor%s"
              % (" and " + ", ".join(below) if below else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="Ninja")
    parser.add_argument("--table", action="store_true")
    args = parser.parse_args()
    if args.table:
        print_table()
        return
    if not args.source:
        parser.error("--source is needed")

    floors = Floors()
    with tempfile.TemporaryDirectory(prefix="ktvo-layers-") as temp:
        build, dot = configure(args.source, args.cmake, args.generator, temp)
        targets = read_codemodel(build, os.path.realpath(args.source))
        graph = read_graph(dot)
        files, problems, edges = check(args.source, targets, graph, floors)
    if not files:
        fail("no source below %s/client: the tree was not read" % args.source)
    for problem in problems:
        print("client_layers_test: " + problem, file=sys.stderr)
    if problems:
        for label in sorted(edges):
            print("client_layers_test: upward edge %s: %d include(s), %d link(s)"
                  % (label, edges[label]["include"], edges[label]["link"]), file=sys.stderr)
        fail("%d include(s), link(s) or folder(s) off the client's floors"
             % len(problems))
    print("client_layers_test: %d client files, %d targets, every include and link "
          "keeps to its floor or below" % (len(files), len(targets)))


if __name__ == "__main__":
    main()
