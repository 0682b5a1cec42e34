#!/usr/bin/env python3
"""clang-tidy on every translation unit of a compile_commands.json, in parallel, remembering clean units.

A unit is analysed again only when what clang-tidy would read changes: the unit preprocessed with its
comments and macro definitions (so every header it includes, and every NOLINT, counts), its compile
command, .clang-tidy and the clang-tidy version. Only clean results are remembered: a unit with a
finding is analysed on every run. Prints each finding once (a header's finding shows up in every unit
that includes it), paths relative to the repository root; exits 1 on any finding.

    tools/run_tidy.py BUILD_DIR JOBS
"""

import concurrent.futures
import hashlib
import json
import pathlib
import re
import shlex
import subprocess
import sys

FINDING = re.compile(r"^(/[^ :]+):(\d+):(\d+): (warning|error): ")


def preprocess_command(entry):
    """The unit's compile command, made to write the preprocessed text (comments, macros) to stdout."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    command = []
    skip = False
    for word in words:
        if skip:
            skip = False
        elif word == "-o":
            skip = True
        elif word != "-c":
            command.append(word)
    return command + ["-E", "-C", "-dD", "-o", "-"]


def unit_key(entry, common):
    preprocessed = subprocess.run(preprocess_command(entry), cwd=entry["directory"], capture_output=True)
    if preprocessed.returncode != 0:
        return None  # clang-tidy reports why the unit does not compile
    digest = hashlib.sha256(common)
    digest.update(json.dumps(entry, sort_keys=True).encode())
    digest.update(preprocessed.stdout)
    return digest.hexdigest()


def analyse(entry, build, cache, common):
    key = unit_key(entry, common)
    if key is not None and (cache / key).exists():
        return True, ""
    tidy = subprocess.run(["clang-tidy", "-p", str(build), "--quiet", entry["file"]],
                          capture_output=True, text=True)
    clean = tidy.returncode == 0 and not any(FINDING.match(line) for line in tidy.stdout.splitlines())
    if clean and key is not None:
        (cache / key).touch()
    return clean, tidy.stdout + tidy.stderr


def main():
    if len(sys.argv) != 3 or not sys.argv[2].isdigit():
        print("usage: tools/run_tidy.py BUILD_DIR JOBS", file=sys.stderr)
        return 2
    root = pathlib.Path(__file__).resolve().parent.parent
    build = pathlib.Path(sys.argv[1]).resolve()
    entries = {entry["file"]: entry for entry in json.loads((build / "compile_commands.json").read_text())}
    cache = build / "clang-tidy-clean"
    cache.mkdir(exist_ok=True)
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True).stdout
    common = version + (root / ".clang-tidy").read_bytes()
    print(f"clang-tidy: {len(entries)} translation units, {sys.argv[2]} at a time", flush=True)

    findings = set()
    failed = False
    with concurrent.futures.ThreadPoolExecutor(max_workers=int(sys.argv[2])) as pool:
        for clean, output in pool.map(lambda entry: analyse(entry, build, cache, common), entries.values()):
            failed = failed or not clean
            lines = [line for line in output.splitlines() if FINDING.match(line)]
            if not clean and not lines:
                print(output, flush=True)  # clang-tidy failed without a finding: say what it said
            findings.update(line.replace(f"{root}/", "", 1) for line in lines)
    for finding in sorted(findings):
        print(finding)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
