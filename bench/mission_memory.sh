#!/bin/sh
# Peak resident memory of a mission in a window, for the heaviest mission of
# every chapter, beside the bare SDL2 + GL ES program drawing 200 textured quads
# for as many frames in the same kind of window (bench_bare_gles_frame 120 200),
# and the headless peak of chapter 1 mission 1. Every mission of a chapter is
# played for FRAMES frames (default 120) and its peak (VmHWM, from time -f %M)
# taken; the chapter's line names its heaviest.
#   [QM_GAME=older/quietmeridian] bench/mission_memory.sh BUILD_DIR [FRAMES] [CHAPTERS...]
# Needs a display: $DISPLAY, or Xvfb is started on :93 for the run.
set -eu
build=${1:?usage: mission_memory.sh BUILD_DIR [FRAMES] [CHAPTERS...]}
frames=${2:-120}
[ $# -ge 2 ] && shift 2 || shift $#
chapters=${*:-"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 99 100 101 102 103"}
game=${QM_GAME:-$build/quietmeridian}  # QM_GAME: another build of the game (an older commit)
bare=$build/bench/bench_bare_gles_frame
data=$(mktemp -d)
xvfb=
trap 'rm -rf "$data"; [ -n "$xvfb" ] && kill "$xvfb"' EXIT
if [ -z "${DISPLAY:-}" ]; then
    Xvfb :93 -screen 0 1280x800x24 >/dev/null 2>&1 &
    xvfb=$!
    export DISPLAY=:93
    sleep 1
fi
export SDL_AUDIODRIVER=dummy
peak() {  # peak resident KiB of the command
    /usr/bin/time -f 'PEAK %M' "$@" 2>&1 >/dev/null | awk '/^PEAK/ {print $2}' | tail -1
}
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
"$game" --data-dir "$data" --chapter 1 --mission 1 --frames 1 >/dev/null 2>&1 || true  # the record exists
barePeak=$(peak "$bare" "$frames" 200)
printf '%-8s %-8s %10s %10s %6s\n' chapter heaviest peak_MiB bare_MiB ratio
for c in $chapters; do
    best=0
    bestMission=-
    for m in 1 2 3 4 5; do
        p=$(peak "$game" --data-dir "$data" --chapter "$c" --mission "$m" --frames "$frames")
        [ -n "$p" ] || continue
        if [ "$p" -gt "$best" ]; then best=$p; bestMission=$m; fi
    done
    awk -v c="$c" -v m="$bestMission" -v p="$best" -v b="$barePeak" \
        'BEGIN {printf "%-8s %-8s %10.1f %10.1f %6.2f\n", c, m, p / 1024, b / 1024, p / b}'
done
h=$(peak "$game" --headless --data-dir "$data" --chapter 1 --mission 1 --frames "$frames")
awk -v h="$h" 'BEGIN {printf "headless chapter 1 mission 1: %.1f MiB\n", h / 1024}'
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
