#!/usr/bin/env python3
"""Checks that every #include of the source tree follows the layer order, and game/'s folder order.

Layers, lowest first: engine, korvel, game, sheetloom, app; a layer includes itself and the layers
below it, so no two layers can include each other. platform/sdl and platform/web sit on the engine
and are included only by app/ and by the platform's own tests; SDL's headers only in platform/sdl,
emscripten's only in platform/web. The tests of a layer include what that layer may include, plus
the shared test support; benchmarks and fuzzers drive the whole program, as app/ does.

Inside game/ the folders have an order of their own (GAME_ORDER); the pairs in GAME_BOTH_WAYS call
each other by design. KNOWN_VIOLATIONS lists today's includes against the order, to be removed: a new
one fails the check, and so does a listed one that is gone (take it off the list).

    tools/check_includes.py [REPOSITORY_ROOT]
"""

import pathlib
import re
import sys

LAYERS = ["engine", "korvel", "game", "sheetloom", "app"]
PLATFORMS = ["platform/sdl", "platform/web"]
SOURCE_FOLDERS = LAYERS + ["platform", "tests", "bench", "fuzz"]

# What each kind of file may include, besides its own folder.
MAY_INCLUDE = {
    "engine": {"engine"},
    "korvel": {"engine", "korvel"},
    "game": {"engine", "korvel", "game"},
    "sheetloom": {"engine", "korvel", "game", "sheetloom"},
    "app": set(LAYERS + PLATFORMS),
    "platform/sdl": {"engine", "platform/sdl"},
    "platform/web": {"engine", "platform/web"},
    "bench": set(LAYERS + PLATFORMS + ["bench"]),
    "fuzz": set(LAYERS + PLATFORMS + ["fuzz"]),
}
# Test folders: the layer they test (tests/levelgen tests the level generator in app/, tests/soak and
# tests/alloc play the game, tests/web tests the browser platform).
TESTS_OF = {"engine": "engine", "korvel": "korvel", "game": "game", "sheetloom": "sheetloom",
            "app": "app", "levelgen": "app", "soak": "game", "testing": "game", "alloc": "game"}
# Test folders that also use the benchmarks' tools: the allocation tests count with their counter and
# win levels with their swipes.
TESTS_WITH_BENCH = {"alloc"}
PLATFORM_TESTS = {"platform", "web"}
# Angle-bracket headers that belong to one platform, and the folders that may include them. The
# platform's tests and the screenshot checker of the game's tests read pictures through SDL too.
PLATFORM_HEADERS = [
    (re.compile(r"SDL"), "SDL", ("platform/sdl/", "tests/platform/", "tests/web/", "tests/app/")),
    (re.compile(r"emscripten"), "emscripten", ("platform/web/",)),
]

# game/'s folders, lowest first; files directly in game/ are the shared settings and resources, just
# above the enumerations, except the three that assemble and run the whole game (GAME_TOP).
GAME_ORDER = ["Enums", "Tools", "(settings)", "Balance", "Saves", "Model", "View", "Ad", "Analytics",
              "UI", "(top)"]
GAME_TOP = {"game/MainGame.h", "game/MainGame.cpp", "game/MainScene.h", "game/MainScene.cpp",
            "game/GameTypes.h", "game/GameTypes.cpp"}
# Folder pairs that include each other by the game's design, the lower one first.
GAME_BOTH_WAYS = {
    # The house types live with the houses' model; a balance formula rounds as the numbers do.
    ("Balance", "Model"),
    # The snapshot holds the game model's saved state; the game model saves when the region changes.
    ("Saves", "Model"),
    # Models hold and move the map's views (a unit walks a path of views); views report to their models.
    ("Model", "View"),
}
# The start-up loader registers every model and opens the loading window.
GAME_FILES_ABOVE_ORDER = {"game/Model/LoaderModel.cpp"}

# Today's includes against the order, to be removed: "file:line -> included header" (the line where it
# was when listed).
KNOWN_VIOLATIONS = {
    # The scene roots reach these models through MainGame's statics: each reads the root MainGame
    # publishes at the moment it places its views or effects, as the game's design has it.
    "game/Model/MapModel.cpp:7 -> game/MainGame.h",
    "game/Model/Unit/UnitContainer.cpp:6 -> game/MainGame.h",
    "game/Model/Line/LineContainer.cpp:5 -> game/MainGame.h",
    "game/Model/GameEffectModel.cpp:6 -> game/MainGame.h",
    # The harness plays with the desktop's pictures and sounds.
    "tests/testing/Harness.cpp:20 -> platform/sdl/SdlAudioClip.h",
    "tests/testing/Harness.cpp:21 -> platform/sdl/SdlImageLoader.h",
    # The layout check measures texts with the desktop's font.
    "tests/game/LayoutCheckTest.cpp:33 -> platform/sdl/SdlFont.h",
    # The result windows' pictures are built with the desktop's font, whose glyphs they ask for.
    "tests/alloc/WindowAllocationTest.cpp:13 -> platform/sdl/SdlFont.h",
    # Platform tests that play level 1 or load the game's shipped art and sounds.
    "tests/platform/SdlFontDrawingTest.cpp:21 -> game/Model/SwipeType.h",
    "tests/platform/SdlImageLoaderTest.cpp:17 -> game/GameResources.h",
    "tests/platform/SdlImageLoaderTest.cpp:18 -> game/GameTypes.h",
    "tests/platform/ShippedArtAndSoundTest.cpp:11 -> game/GameResources.h",
    "tests/platform/ShippedArtAndSoundTest.cpp:12 -> game/GameTypes.h",
}

QUOTED = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
ANGLED = re.compile(r"^\s*#\s*include\s*<([^>]+)>")


def area(path):
    """The layer, platform or support folder a repository path belongs to."""
    parts = path.split("/")
    if parts[0] == "platform" and len(parts) > 2:
        return "/".join(parts[:2])
    return parts[0]


def game_folder(path):
    """The place of a game/ file in GAME_ORDER."""
    parts = path.split("/")
    if len(parts) > 2:
        return parts[1]
    return "(top)" if path in GAME_TOP else "(settings)"


def allowed_areas(path):
    here = area(path)
    if here != "tests":
        return MAY_INCLUDE.get(here, set()) | {here}
    folder = path.split("/")[1] if path.count("/") > 1 else ""
    if folder in PLATFORM_TESTS:
        return {"engine", "tests"} | set(PLATFORMS)
    tested = TESTS_OF.get(folder)
    if tested is None:
        return {"tests"}
    return MAY_INCLUDE[tested] | {tested, "tests"} | ({"bench"} if folder in TESTS_WITH_BENCH else set())


def game_order_allows(source, target):
    if source in GAME_FILES_ABOVE_ORDER:
        return True
    low, high = game_folder(target), game_folder(source)
    if low == high:
        return True
    low_rank, high_rank = GAME_ORDER.index(low), GAME_ORDER.index(high)
    return low_rank < high_rank or (high, low) in GAME_BOTH_WAYS


def findings(root):
    found = {}
    problems = []
    for folder in SOURCE_FOLDERS:
        for file in sorted((root / folder).rglob("*")):
            if file.suffix not in (".h", ".cpp") or not file.is_file():
                continue
            source = file.relative_to(root).as_posix()
            for number, line in enumerate(file.read_text(errors="replace").splitlines(), start=1):
                quoted = QUOTED.match(line)
                if quoted:
                    # A name without a folder is a neighbour of the including file.
                    name = quoted.group(1)
                    target = name if "/" in name else (file.parent / name).relative_to(root).as_posix()
                    if area(target) not in allowed_areas(source) or (
                        area(source) == "game" and area(target) == "game"
                        and not game_order_allows(source, target)
                    ):
                        found[f"{source}:{number} -> {target}"] = True
                    continue
                angled = ANGLED.match(line)
                if angled:
                    for pattern, owner, users in PLATFORM_HEADERS:
                        if pattern.match(angled.group(1)) and not source.startswith(users):
                            problems.append(f"{source}:{number}: {owner} header <{angled.group(1)}> "
                                            f"outside {', '.join(users)}")
    # A known violation is matched by file and header: lines added above it do not make it new.
    known = {without_line(violation) for violation in KNOWN_VIOLATIONS}
    for violation in sorted(found):
        if without_line(violation) not in known:
            source, target = violation.split(" -> ")
            problems.append(f"{source}: includes {target}, against the layer order")
    present = {without_line(violation) for violation in found}
    for gone in sorted(KNOWN_VIOLATIONS):
        if without_line(gone) not in present:
            problems.append(f"{gone.split(' -> ')[0]}: the known violation '{gone}' is gone; "
                            "take it off KNOWN_VIOLATIONS in tools/check_includes.py")
    return problems


def without_line(violation):
    """'file:line -> header' as 'file -> header'."""
    place, target = violation.split(" -> ")
    return f"{place.rsplit(':', 1)[0]} -> {target}"


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
    if not (root / "engine").is_dir():
        print(f"check_includes: {root} is not the repository root (no engine/ folder)", file=sys.stderr)
        return 2
    problems = findings(root.resolve())
    for problem in problems:
        print(problem)
    if problems:
        print(f"check_includes: {len(problems)} problems")
        return 1
    print(f"check_includes: every include follows the order ({len(KNOWN_VIOLATIONS)} known to remove)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
