#!/usr/bin/python3
"""Configures the project afresh (tests off) into a temporary folder with
CMake's --graphviz and fails when the link graph holds a cycle other than
the one the classroom's CMake files name: the classroom window and the developer
test hook it makes. Static libraries put up with a cycle, so nothing else
would notice one before a library's users fail to link.

  link_graph_test.py --source DIR --cmake PATH [--generator NAME]
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

# The classroom makes the test hook, the hook drives the classroom.
ALLOWED_CYCLES = [frozenset({"ktvo_classroom", "ktvo_processtest"})]

NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"')
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"')


def fail(msg):
    print("link_graph_test: FAIL: " + msg, file=sys.stderr)
    sys.exit(1)


def read_graph(path):
    names = {}
    edges = {}
    with open(path, encoding="utf-8") as dot:
        for line in dot:
            node = NODE.match(line)
            if node:
                names[node.group(1)] = node.group(2)
                continue
            edge = EDGE.match(line)
            if edge:
                edges.setdefault(edge.group(1), set()).add(edge.group(2))
    graph = {name: set() for name in names.values()}
    for source, targets in edges.items():
        graph[names[source]].update(names[t] for t in targets)
    return graph


def cycles(graph):
    """Strongly connected components of more than one library (Tarjan's
    algorithm, iterative: the graph is a few hundred deep at most, but a
    recursion limit is no place to learn that)."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = 0
    for root in sorted(graph):
        if root in index:
            continue
        work = [(root, iter(sorted(graph[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            child = next(children, None)
            if child is not None:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                elif child in on_stack:
                    low[node] = min(low[node], index[child])
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                component = set()
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.add(member)
                    if member == node:
                        break
                if len(component) > 1:
                    found.append(frozenset(component))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator", default="Ninja")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="ktvo-links-") as temp:
        build = os.path.join(temp, "build")
        os.makedirs(build)
        # One graph of the whole project, no file per target.
        with open(os.path.join(build, "CMakeGraphVizOptions.cmake"), "w") as options:
            options.write("set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)\n"
                          "set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)\n")
        dot = os.path.join(temp, "links.dot")
        configure = subprocess.run(
            [args.cmake, "-S", args.source, "-B", build, "-G", args.generator,
             "-DKTVO_BUILD_TESTS=OFF", "--graphviz=" + dot],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=240)
        if configure.returncode != 0:
            sys.stderr.write(configure.stdout.decode("utf-8", "replace")[-4000:])
            fail("the configure failed (exit %d)" % configure.returncode)
        if not os.path.exists(dot):
            fail("the configure wrote no graph at " + dot)
        graph = read_graph(dot)

    if "ktvo_classroom" not in graph or not graph["ktvo_classroom"]:
        fail("the graph has no classroom library with links: it was not read")
    found = cycles(graph)
    unexpected = [c for c in found if c not in ALLOWED_CYCLES]
    for component in unexpected:
        print("link_graph_test: cycle among: " + ", ".join(sorted(component)), file=sys.stderr)
    if unexpected:
        fail("%d link cycle(s) besides the classroom and its test hook" % len(unexpected))
    for allowed in ALLOWED_CYCLES:
        if allowed not in found:
            print("link_graph_test: note: the cycle of %s is gone; drop it from ALLOWED_CYCLES"
                  % " and ".join(sorted(allowed)))
    print("link_graph_test: %d targets, no cycle besides the classroom and its test hook"
          % len(graph))


if __name__ == "__main__":
    main()
