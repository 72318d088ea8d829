#!/usr/bin/python3
"""The floors of the program's code: which folder may include and link which.

Configures the project afresh (tests off) into a temporary folder, with
CMake's file API (each target's folder, sources, include path and
definitions) and its --graphviz link graph, and fails, naming the file and
the edge, on:
- an include or a link from a client folder into a folder on a higher floor;
- an include from one feature folder into another that the table of
  feature edges (FEATURE_EDGES) does not hold, and an entry of that table
  that no include uses any more;
- an include into client/ from platform/, core/, socket/, effects/, web/ or
  agora/, or a link of theirs to a client library; report/ and supporttool/
  may include of client/ only the headers of the libraries they link;
- an include through a macro the check cannot resolve;
- a folder below client/ that is on no floor.

  client_layers_test.py --source DIR [--cmake PATH] [--generator NAME]
                        [--feature-edges FILE]   (a JSON list of [from, to, reason]
                                                  in place of FEATURE_EDGES)
  client_layers_test.py --table       (prints the floors and the feature edges)
  client_layers_test.py --source DIR --knot   (prints the feature edges found
                                               and the folders in a cycle)

The rule: a folder may include and link its own floor and every floor below.
The feature folders share one floor; each include from one into another is
an edge of the table, with the reason it is there, so that a new one is
added on purpose; a cycle of libraries among them is KtVoLinks.graph's to
catch.

Includes are resolved as the compiler does: a quoted name in the including
file's folder first, then along the include path of the file's target (a
file in no target takes the path of a target of its folder). An include the
path does not find (one for another platform) falls back to the client's
headers by name; a name held by two client folders is told apart there only
by SAME_NAME. Generated headers are no floor.
"""
import argparse
import json
import os
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from link_graph_test import cycles  # noqa: E402

# Bottom to top. A folder's subfolders stand on its floor.
FLOORS = [
    ("ground", ["client/resources"]),
    ("common", ["client/common"]),
    ("widgets", ["client/widgets"]),
    ("session", ["client/session"]),
    ("features", ["client/players", "client/quiz", "client/students", "client/tools",
                  "client/board", "client/webpanels", "client/studyroom",
                  "client/devicecheck"]),
    ("classroom", ["client/classroom"]),
    ("app", ["client/app"]),
]
FEATURES = "features"

# The includes allowed from one feature folder into another, each with its
# reason: mostly a feature's manager (a singleton) that another feature's
# window asks or drives, and the video tile other features show. A new edge
# fails the check until it is added here; an edge no include uses any more
# fails until it is taken out.
FEATURE_EDGES = [
    ("board", "devicecheck", "the tool bar shows the first-use guide (CGuidePageWidget)"),
    ("board", "quiz", "the tool bar's answer button drives the answer tool (CAnswerMachineManager)"),
    ("board", "students", "the tool bar asks the group room (CGroupRoomManager) and the video PK "
                          "(CVideoPKManager) whether its tools may open, with the student "
                          "list's tip button (CTipsButton)"),
    ("board", "studyroom", "screenshots go up through the upload queue (CAliOSSUploadManager, "
                           "OSSUploadInfo)"),
    ("board", "tools", "the tool bar makes and shows the teacher's tool panel (CToolPanel)"),
    ("devicecheck", "players", "the camera check draws its frames in the tile's image widget "
                               "(CImageWidget)"),
    ("devicecheck", "webpanels", "the work-order chat frame holds the chat page "
                                 "(CWorkOrderChatWidget)"),
    ("players", "tools", "the tile shows the praise hover (CCameraHoverPraiseArrowWidget) and "
                         "asks the red packets (CSpecificRedPackets)"),
    ("students", "players", "the video PK's seats show video tiles (CCameraDisplayWidget)"),
    ("students", "quiz", "the video PK closes the competitive answer (CCompetitiveAnswerManager) "
                         "and the answer tool (CAnswerMachineManager) and shows the PK result, "
                         "progress and transition pages the quizzes own"),
    ("students", "tools", "the student list and the video PK ask the red packets "
                          "(CSpecificRedPackets), the random selection (CRandomSelectionManager) "
                          "and the class timer (CTimerManager)"),
    ("studyroom", "players", "the wonderful moments grab the video tiles (CCameraDisplayWidget)"),
    ("studyroom", "quiz", "the self-study tasks open the classroom exam (CClassroomExamManager) "
                          "and share the exam windows' parts (examwidgets.h: the dark menu "
                          "CDarkSettingMenu, labels, toasts)"),
    ("tools", "quiz", "the tool panel opens the classroom exam (CClassroomExamManager)"),
    ("tools", "students", "the tool panel and the student bar ask the group room "
                          "(CGroupRoomManager) and the video PK (CVideoPKManager), with the "
                          "student list's tip button (CTipsButton)"),
    ("tools", "webpanels", "the tool panel opens the little blackboard (CBlackBoardManager)"),
    ("webpanels", "board", "the chat's pictures go through the screenshots (CScreenShotManager)"),
    ("webpanels", "quiz", "the courseware page drives the competitive answer "
                          "(CCompetitiveAnswerManager)"),
    ("webpanels", "students", "the courseware page asks the group room (CGroupRoomManager)"),
    ("webpanels", "studyroom", "the courseware page names its screenshots' upload kind "
                               "(OSSUploadInfo)"),
    ("webpanels", "tools", "the chat and the courseware page ask the red packets "
                           "(CSpecificRedPackets) and the random selection "
                           "(CRandomSelectionManager)"),
]

# Top-level folders that never include or link client/.
BELOW_CLIENT = ["platform", "core", "socket", "effects", "web", "agora"]
# Top-level folders that may include the client headers of what they link.
BESIDE_CLIENT = ["report", "supporttool"]

# A header name held by two client folders, for the includes the include
# path does not resolve: the folder a bare include of it means.
SAME_NAME = {}

SOURCE_SUFFIXES = (".h", ".hpp", ".hh", ".cpp", ".cc", ".cxx", ".c")
HEADER_SUFFIXES = (".h", ".hpp", ".hh")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')
MACRO_INCLUDE = re.compile(r'^\s*#\s*include\s+([A-Za-z_][A-Za-z0-9_]*)\s*$')
DEFINE = re.compile(r'^\s*#\s*define\s+([A-Za-z_][A-Za-z0-9_]*)\s+([<"][^">]+[">])\s*$')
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
        self.features = FLOORS[[name for name, _ in FLOORS].index(FEATURES)][1]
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

    def is_feature(self, folder):
        return folder in self.features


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


class Target:
    def __init__(self, folder, sources, includes, defines):
        self.folder = folder      # of its CMake file, relative
        self.sources = sources    # relative
        self.includes = includes  # absolute
        self.defines = defines    # name -> value


def read_codemodel(build, source):
    """Target name -> Target."""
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
        defines = {}
        for group in target.get("compileGroups", []):
            for item in group.get("includes", []):
                if item["path"] not in includes:
                    includes.append(item["path"])
            for item in group.get("defines", []):
                name, _, value = item["define"].partition("=")
                defines.setdefault(name, value)
        sources = []
        for item in target.get("sources", []):
            path = item["path"]
            if os.path.isabs(path):
                path = os.path.relpath(path, source)
            if not path.startswith(".."):
                sources.append(path.replace(os.sep, "/"))
        targets[target["name"]] = Target(target["paths"]["source"], sources, includes, defines)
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


def cmake_files(source, top):
    for root, dirs, files in os.walk(os.path.join(source, top)):
        dirs.sort()
        for name in sorted(files):
            if name == "CMakeLists.txt" or name.endswith(".cmake"):
                yield os.path.join(root, name)


def read_cmake_text(source, tops):
    """Where each target is made (for the interface libraries the code model
    leaves out) and where each target_link_libraries call names a library:
    {target: folder}, {(target, library): "file:line"}."""
    made = {}
    calls = {}
    for top in tops:
        for path in cmake_files(source, top):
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
            if rel.startswith("client/") and rel.endswith(HEADER_SUFFIXES):
                self.by_name.setdefault(os.path.basename(rel), []).append(rel)

    def lookup(self, name):
        """Client headers an include of name can mean."""
        return [rel for rel in self.by_name.get(os.path.basename(name), [])
                if rel == name or rel.endswith("/" + name)]


def source_files(source, tops):
    out = []
    for top in tops:
        for root, dirs, files in os.walk(os.path.join(source, top)):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    out.append(os.path.relpath(os.path.join(root, name), source)
                               .replace(os.sep, "/"))
    return out


def owners(files, targets):
    """File -> the targets it belongs to (or those of the nearest folder
    that makes one)."""
    of_file = {}
    of_folder = {}
    for name in sorted(targets):
        target = targets[name]
        of_folder.setdefault(target.folder, []).append(name)
        for rel in target.sources:
            of_file.setdefault(rel, []).append(name)
    out = {}
    for rel in files:
        if rel in of_file:
            out[rel] = of_file[rel]
            continue
        folder = os.path.dirname(rel)
        while folder and folder not in of_folder:
            folder = os.path.dirname(folder)
        out[rel] = of_folder.get(folder, [])
    return out


def link_closure(graph):
    """Target -> every target it links, directly or not."""
    direct = {}
    for low, high in graph:
        direct.setdefault(low, set()).add(high)
    closure = {}
    for start in direct:
        seen = set()
        work = [start]
        while work:
            for child in direct.get(work.pop(), ()):
                if child not in seen:
                    seen.add(child)
                    work.append(child)
        closure[start] = seen
    return closure


def macro_value(name, lines, number, target):
    """The header an include of a macro names: a #define of it above in the
    same file, or the target's definition; None when neither gives one."""
    for line in reversed(lines[:number - 1]):
        match = DEFINE.match(line)
        if match and match.group(1) == name:
            return match.group(2)
    if target is not None:
        value = target.defines.get(name, "")
        if len(value) > 2 and value[0] in '"<' and value[-1] in '">':
            return value
    return None


def feature_edge_table(path):
    rows = FEATURE_EDGES
    if path:
        with open(path, encoding="utf-8") as f:
            rows = json.load(f)
    return {("client/" + low, "client/" + high): reason for low, high, reason in rows}


def check(source, targets, graph, floors, allowed_edges):
    source = os.path.realpath(source)
    tops = ["client"] + BELOW_CLIENT + BESIDE_CLIENT
    files = source_files(source, tops)
    headers = Headers(files)
    owner = owners(files, targets)
    made, calls = read_cmake_text(source, tops)
    closure = link_closure(graph)
    problems = []
    edges = {}
    feature_edges = {}  # (from, to) -> ["file:line", ...]
    header_owner = {}
    for name in sorted(targets):
        for rel in targets[name].sources:
            header_owner.setdefault(rel, set()).add(name)

    def upward(where, text, low, high, kind):
        label = "%s → %s" % (short(low), short(high))
        problems.append("%s %s: %s" % (where, text, label))
        edges.setdefault(label, {"include": 0, "link": 0})[kind] += 1

    def resolve(rel, lines, number, quoted, name, paths):
        """The include's file below the source folder, or None."""
        dirs = ([os.path.join(source, os.path.dirname(rel))] if quoted else []) + paths
        for folder in dirs:
            candidate = os.path.join(folder, name)
            if os.path.isfile(candidate):
                found = os.path.realpath(candidate)
                if not found.startswith(source + os.sep):
                    return None
                return os.path.relpath(found, source).replace(os.sep, "/")
        held = headers.lookup(name)
        if not held:
            return None
        folders = sorted({floors.folder_of(h) for h in held})
        if len(folders) == 1:
            return held[0]
        if name in SAME_NAME:
            return SAME_NAME[name] + "/" + os.path.basename(name)
        problems.append(
            '%s:%d includes "%s", which the include path does not find and which is in %s: '
            'say in SAME_NAME (client_layers_test.py) which one it means'
            % (rel, number, name, " and ".join(folders)))
        return None

    for rel in files:
        top = rel.split("/")[0]
        own = floors.folder_of(rel) if top == "client" else None
        if top == "client" and (own is None or floors.floor(own) is None):
            continue
        mine = owner[rel]
        target = targets[mine[0]] if mine else None
        paths = target.includes if target else []
        with open(os.path.join(source, rel), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match:
                macro = MACRO_INCLUDE.match(line)
                if not macro:
                    continue
                value = macro_value(macro.group(1), lines, number, target)
                if value is None:
                    problems.append("%s:%d includes through the macro %s, which the check "
                                    "cannot resolve: name the header" % (rel, number,
                                                                       macro.group(1)))
                    continue
                match = INCLUDE.match("#include " + value)
            quoted, name = match.group(1) == '"', match.group(2)
            found = resolve(rel, lines, number, quoted, name, paths)
            if found is None:
                continue
            other = floors.folder_of(found)
            if top != "client":
                if other is None:
                    continue
                where = "%s:%d" % (rel, number)
                if top in BELOW_CLIENT:
                    problems.append('%s includes "%s" (%s): %s never includes client/'
                                    % (where, name, found, top))
                    continue
                providers = header_owner.get(found, set())
                if not any(p == m or p in closure.get(m, ()) for p in providers for m in mine):
                    problems.append('%s includes "%s" (%s), of %s, which %s does not link'
                                    % (where, name, found,
                                       " or ".join(sorted(providers)) or "no target",
                                       " or ".join(mine) or "no target of its folder"))
                continue
            if other is None or other == own or floors.floor(other) is None:
                continue
            if floors.floor(other) > floors.floor(own):
                upward("%s:%d" % (rel, number), 'includes "%s" (%s)' % (name, found), own,
                       other, "include")
            elif floors.is_feature(own) and floors.is_feature(other):
                feature_edges.setdefault((own, other), []).append("%s:%d" % (rel, number))

    def target_folder(name):
        if name in targets:
            return targets[name].folder
        return made.get(name)

    for low_target, high_target in graph:
        low_dir, high_dir = target_folder(low_target), target_folder(high_target)
        if low_dir is None or high_dir is None:
            continue
        low_top, high_top = low_dir.split("/")[0], high_dir.split("/")[0]
        if low_top in BELOW_CLIENT and high_top == "client":
            where = calls.get((low_target, high_target), low_dir + "/CMakeLists.txt")
            problems.append("%s links %s to %s (%s): %s never links client/"
                            % (where, low_target, high_target, high_dir, low_top))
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

    for (low, high), places in sorted(feature_edges.items()):
        if (low, high) not in allowed_edges:
            problems.append("%s: %d include(s) from %s into %s, an edge the feature table "
                            "(FEATURE_EDGES) does not hold: add it with its reason, or "
                            "include below" % (places[0], len(places), short(low), short(high)))
    for (low, high) in sorted(allowed_edges):
        if (low, high) not in feature_edges:
            problems.append("the feature edge %s → %s of the table is used by no include: "
                            "take it out" % (short(low), short(high)))

    for folder in sorted(floors.unplaced):
        problems.append("%s (e.g. %s) is on no floor of the table: give it one"
                        % (folder, floors.unplaced[folder]))
    return files, problems, edges, feature_edges


def fail(msg):
    print("client_layers_test: FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def print_table():
    for index, (name, folders) in enumerate(FLOORS):
        below = [short(f) for _, fs in FLOORS[:index] for f in fs]
        print("%d %-9s %s" % (index, name, ", ".join(short(f) for f in folders)))
        print("    may include and link: its own floor%s"
              % (" and " + ", ".join(below) if below else ""))
    print("feature edges:")
    for low, high, reason in FEATURE_EDGES:
        print("  %s → %s: %s" % (low, high, reason))


def print_knot(feature_edges, details=True):
    """The feature edges found and the folders among them that include each
    other in a cycle (a knot), with its edges and includes."""
    graph = {}
    for (low, high) in feature_edges:
        graph.setdefault(short(low), set()).add(short(high))
        graph.setdefault(short(high), set())
    includes = sum(len(p) for p in feature_edges.values())
    print("client_layers_test: feature edges: %d, includes along them: %d"
          % (len(feature_edges), includes))
    if details:
        for (low, high), places in sorted(feature_edges.items()):
            print("  %s → %s: %d (%s)" % (short(low), short(high), len(places), places[0]))
    for knot in cycles(graph):
        inner = [(l, h) for (l, h) in feature_edges if short(l) in knot and short(h) in knot]
        print("client_layers_test: knot: %d folders (%s), %d edges, %d includes"
              % (len(knot), ", ".join(sorted(knot)), len(inner),
                 sum(len(feature_edges[e]) for e in inner)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source")
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="Ninja")
    parser.add_argument("--feature-edges")
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--knot", action="store_true")
    args = parser.parse_args()
    if args.table:
        print_table()
        return
    if not args.source:
        parser.error("--source is needed")

    floors = Floors()
    allowed = feature_edge_table(args.feature_edges)
    with tempfile.TemporaryDirectory(prefix="ktvo-layers-") as temp:
        build, dot = configure(args.source, args.cmake, args.generator, temp)
        targets = read_codemodel(build, os.path.realpath(args.source))
        graph = read_graph(dot)
        files, problems, edges, feature_edges = check(args.source, targets, graph, floors,
                                                      allowed)
    if args.knot:
        print_knot(feature_edges)
        return
    if not any(rel.startswith("client/") for rel in files):
        fail("no source below %s/client: the tree was not read" % args.source)
    for problem in problems:
        print("client_layers_test: " + problem, file=sys.stderr)
    if problems:
        print_knot(feature_edges, details=False)
        for label in sorted(edges):
            print("client_layers_test: upward edge %s: %d include(s), %d link(s)"
                  % (label, edges[label]["include"], edges[label]["link"]), file=sys.stderr)
        fail("%d include(s), link(s) or folder(s) off the floors" % len(problems))
    print_knot(feature_edges, details=False)
    print("client_layers_test: %d files, %d targets, every include and link "
          "keeps to its floor or below" % (len(files), len(targets)))


if __name__ == "__main__":
    main()
