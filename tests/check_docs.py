#!/usr/bin/env python3
"""Runs every program of the user documentation and compares what it prints.

A program is a fenced block whose info string is "zelno program", optionally
followed by the file name to run it under (default "example.zel") and by
interpreter options to put before it. It may be
followed by a block "input" (its standard input) and must be followed by a
block "output": the exact standard output. Each program runs alone in an
empty temporary directory; blocks marked "zelno file NAME" before it are
written there first, as the files that it includes or reads."""
import os
import re
import subprocess
import sys
import tempfile

FENCE = re.compile(r"^```(.*)$")


def blocks(path):
    """Yields (info string, first line number, text) for each fenced block."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    i = 0
    while i < len(lines):
        m = FENCE.match(lines[i])
        if not m:
            i += 1
            continue
        info, start, body = m.group(1).strip(), i + 1, []
        i += 1
        while i < len(lines) and lines[i] != "```":
            body.append(lines[i])
            i += 1
        if i == len(lines):
            raise SystemExit(f"{path}:{start}: fence not closed")
        yield info, start, "\n".join(body) + "\n" if body else ""
        i += 1


def programs(path):
    pending, files = None, {}
    for info, line, text in blocks(path):
        words = info.split()
        if words[:2] == ["zelno", "file"] and len(words) == 3 and not pending:
            files[words[2]] = text
        elif words[:2] == ["zelno", "program"]:
            if pending:
                raise SystemExit(f"{path}:{pending['line']}: program without an output block")
            name = words[2] if len(words) > 2 else "example.zel"
            pending = {"line": line, "name": name, "options": words[3:], "text": text, "input": "",
                       "files": files}
            files = {}
        elif pending and info == "input":
            pending["input"] = text
        elif pending and info == "output":
            pending["output"] = text
            yield pending
            pending = None
        elif pending:
            raise SystemExit(f"{path}:{pending['line']}: program not followed by an output block")
    if pending:
        raise SystemExit(f"{path}:{pending['line']}: program without an output block")
    if files:
        raise SystemExit(f"{path}: file blocks {sorted(files)} without a program after them")


def main():
    zelno, docs = os.path.abspath(sys.argv[1]), sys.argv[2:]
    count, failed = 0, 0
    for path in docs:
        for prog in programs(path):
            count += 1
            with tempfile.TemporaryDirectory() as work:
                for name, text in list(prog["files"].items()) + [(prog["name"], prog["text"])]:
                    target = os.path.join(work, name)
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    with open(target, "w", encoding="utf-8") as f:
                        f.write(text)
                run = subprocess.run([zelno] + prog["options"] + [prog["name"]], cwd=work, input=prog["input"].encode(),
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=60)
            actual = run.stdout.decode("latin-1")
            if actual != prog["output"]:
                failed += 1
                print(f"{path}:{prog['line']}: output differs")
                print("--- expected\n" + prog["output"] + "--- actual\n" + actual, end="")
            elif run.stderr:
                # the interpreter reports everything on standard output; a
                # word on standard error comes from elsewhere (a sanitizer)
                failed += 1
                print(f"{path}:{prog['line']}: standard error not empty")
                print(run.stderr.decode("latin-1"), end="")
    print(f"{count} programs, {failed} failed")
    if count == 0:
        print("no programs found")
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
