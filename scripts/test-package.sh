#!/usr/bin/env bash
# Checks the Debian package of a build as a player gets it: builds it with cpack, unpacks it
# into a staging root (dpkg -x, so nothing is installed on this machine) and plays the game
# from there, where it must find its assets by itself: headless with a screenshot, and, when
# Xvfb is installed, in a window on a virtual display without GLX (so through EGL). Every line
# the game prints must be one of its own ("trainspin: ..."), with no library noise.
# Usage: scripts/test-package.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
work=$(mktemp -d)
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

failed=0
passed=0
check() { # check WHAT COMMAND...: runs the command, counts and reports the outcome
    local what=$1
    shift
    if "$@"; then
        passed=$((passed + 1))
    else
        echo "package: FAILED: $what" >&2
        failed=$((failed + 1))
    fi
}
only_own_lines() { # every line of the files starts with "trainspin: "
    ! grep -hv '^trainspin: ' "$@" >&2
}

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; exit 1; }
deb=$(ls "$work"/pkg/trainspin_*.deb)
echo "package: $(basename "$deb"), $(du -h "$deb" | cut -f1); Depends: $(dpkg-deb -f "$deb" Depends)"
check "its libraries are among its dependencies" bash -c 'dpkg-deb -f "$1" Depends | grep -q libsdl2' _ "$deb"
if command -v apt-get >/dev/null; then
    check "its dependencies can be installed" bash -c 'apt-get install -s "$1" >"$2/apt.log" 2>&1 || { cat "$2/apt.log" >&2; false; }' _ "$deb" "$work"
fi

root=$work/root
dpkg-deb -x "$deb" "$root"
for f in usr/bin/trainspin usr/share/trainspin/scene/trainspin.json usr/share/trainspin/icon/trainspin.png \
    usr/share/applications/trainspin.desktop usr/share/icons/hicolor/scalable/apps/trainspin.svg; do
    check "$f is in the package" test -s "$root/$f"
done
echo "package: installed $(du -sh --apparent-size "$root" | cut -f1) ($(dpkg-deb -f "$deb" Installed-Size) KiB by its control file)"
# The sound ships as Ogg Vorbis: every voice line and train sound, and no WAV file.
check "the sound is Ogg Vorbis" test "$(find "$root/usr/share/trainspin/audio" -name '*.ogg' | wc -l)" -ge 153
check "and no WAV file is left" test -z "$(find "$root" -name '*.wav')"
for size in 16 24 32 48 64 128 256; do
    check "the ${size}px icon is in the package" test -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/trainspin.png"
done
if command -v desktop-file-validate >/dev/null; then
    check "the menu entry is valid" desktop-file-validate "$root/usr/share/applications/trainspin.desktop"
fi

# The installed game in a clean environment: a home of its own, no asset folder, no display.
mkdir -p "$work/home" "$work/lone"
play() { # play [NAME=VALUE...] PROGRAM ARGS...
    env -u TRAINSPIN_ASSETS -u DISPLAY -u WAYLAND_DISPLAY HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        "$@" >"$work/out" 2>"$work/err"
}
fails() { ! "$@"; }
game=$root/usr/bin/trainspin

check "the installed game plays headless" play "$game" --headless --demo --until 6 --shot "5:$work/shot.png"
check "it takes the screenshot" test "$(stat -c %s "$work/shot.png" 2>/dev/null || echo 0)" -gt 10000
check "it prints only its own lines" only_own_lines "$work/out" "$work/err"
# SDL and the fifty libraries it links are loaded for a window, not for a headless run.
check "a headless run loads no SDL" play LD_DEBUG=files "$game" --headless --until 1
check "(none named by the loader)" fails grep -q "libSDL2" "$work/err"

cp "$game" "$work/lone/"
check "a program without its assets fails" fails play "$work/lone/trainspin" --headless --until 1
check "and says where it looked" grep -q "looked in \"$work/lone/assets\"" "$work/err"

check "without a display it fails" fails play "$game"
check "and says how to play headless" grep -q -- "--headless" "$work/err"

if command -v Xvfb >/dev/null; then
    # A display without GLX: the window comes through EGL.
    Xvfb -displayfd 3 -nolisten tcp -extension GLX -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb=$!
    for _ in $(seq 300); do # a loaded machine may take seconds to bring it up
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    # What went wrong, when it does: the game's own words and the display's.
    play_or_tell() {
        play "$@" && return
        local status=$?
        echo "package: the game said:" >&2
        cat "$work/err" >&2
        echo "package: the display said:" >&2
        cat "$work/xvfb.log" >&2
        return "$status"
    }
    check "the installed game plays in a window" play_or_tell DISPLAY=":$(cat "$work/display")" "$game" --until 3
    check "and prints only its own lines" only_own_lines "$work/out" "$work/err"
fi

echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
