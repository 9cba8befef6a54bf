#!/usr/bin/env python3
"""Compiles C sources for WebAssembly with emscripten's own clang, several at a time.

emcc starts python for every source, which costs far more than the compile itself on a busy
machine; emscripten names the clang it drives and the flags it hands it (em-config,
`emcc --cflags`), so the objects are the ones emcc would make. build-deps.sh passes these in
ZB_CLANG and ZB_EM_CFLAGS.

  compile.py files OBJDIR ROOT FLAGS... -- SOURCES...
      compiles each source (a path below ROOT) to OBJDIR/<path with / as _>.o
  compile.py cmake BUILD_DIR TARGET_DIR
      compiles what BUILD_DIR/compile_commands.json lists for one CMake target (the objects
      in its folder TARGET_DIR, e.g. CMakeFiles/zip.dir), each with its own flags
Jobs: ZB_JOBS (default 2). Any failure prints the compiler's words and exits 1.
"""
import json
import os
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor


def compiler():
    clang = os.environ.get("ZB_CLANG")
    flags = os.environ.get("ZB_EM_CFLAGS")
    if not clang or flags is None:
        sys.exit("compile.py: ZB_CLANG and ZB_EM_CFLAGS are not set")
    return [clang] + shlex.split(flags)


def run_all(jobs):
    """jobs: (directory, argv, label). Runs them in parallel, stops at the first failure."""
    count = max(1, int(os.environ.get("ZB_JOBS", "2")))
    failed = []

    def one(job):
        directory, argv, label = job
        if failed:
            return
        done = subprocess.run(argv, cwd=directory, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, check=False)
        if done.returncode != 0:
            failed.append((label, done.stdout))

    with ThreadPoolExecutor(max_workers=count) as pool:
        list(pool.map(one, jobs))
    for label, output in failed:
        sys.stderr.write("compile.py: %s failed\n%s\n" % (label, output))
    return 1 if failed else 0


def files(args):
    objdir, root = os.path.abspath(args[0]), os.path.abspath(args[1])
    split = args.index("--")
    flags, sources = args[2:split], args[split + 1:]
    os.makedirs(objdir, exist_ok=True)
    cc = compiler()
    jobs = []
    for source in sources:
        name = source.replace("/", "_")
        if name.endswith(".c"):
            name = name[:-2]
        jobs.append((root, cc + flags + ["-c", source, "-o", os.path.join(objdir, name + ".o")],
                     source))
    return run_all(jobs)


def cmake(args):
    build, target = os.path.abspath(args[0]), "/" + args[1].strip("/") + "/"
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    cc = compiler()
    jobs = []
    for entry in entries:
        argv = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        output = os.path.join(entry["directory"], entry.get("output") or argv[argv.index("-o") + 1])
        if target not in output:
            continue
        if os.path.basename(argv[0]) not in ("emcc", "emcc.py"):
            sys.exit("compile.py: %s is compiled by %s, not emcc" % (entry["file"], argv[0]))
        os.makedirs(os.path.dirname(output), exist_ok=True)
        jobs.append((entry["directory"], cc + argv[1:], entry["file"]))
    if not jobs:
        sys.exit("compile.py: %s lists nothing for %s" % (build, target))
    return run_all(jobs)


def main():
    if len(sys.argv) < 4 or sys.argv[1] not in ("files", "cmake"):
        sys.exit(__doc__)
    return files(sys.argv[2:]) if sys.argv[1] == "files" else cmake(sys.argv[2:])


if __name__ == "__main__":
    sys.exit(main())
