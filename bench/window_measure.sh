#!/usr/bin/env bash
# Measures Sluice in a real window under a virtual X server, side by side with two sliding-block
# peers from Debian (gnome-klotski and sgt-fifteen of sgt-puzzles), in the same run:
#   - start to first drawn frame (first DAMAGE report on the mapped window; same probe for all),
#     and how many windows Sluice made on the way (one: made once, with the flags it needs)
#   - CPU while idle (main menu; a level with nothing held) and while a brick is held still, with
#     the pictures put into the window meanwhile (none on the menu, the clock's tick on a level)
#   - pictures per second and CPU per picture while something moves (level 1-1's tutorial hand)
#   - resident memory after start and after five levels, and the thread count
#   - Sluice's software renderer against its OpenGL one (start, idle and animating CPU, memory)
# Prints every round's figures, then min / median / max, and Sluice's figures as ratios against
# the peers (start: against the faster peer of the same round). The machine may be shared: say so
# next to the figures.
#
#   bench/window_measure.sh [--sluice PATH] [--rounds N] [--seconds S] [--shots DIR] [--install]
#
# --shots keeps a picture of the screen at each idle measurement (with ImageMagick's import), to
# check what was measured.
# Needs Xvfb, xdotool, a C compiler with the X11 and Xdamage headers, and the peers
# (--install gets them with apt-get).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
sluice="$here/../build/test/sluice"
rounds=5
seconds=15
install=0
shots=""
while [ $# -gt 0 ]; do
    case "$1" in
        --sluice) sluice="$2"; shift 2 ;;
        --rounds) rounds="$2"; shift 2 ;;
        --seconds) seconds="$2"; shift 2 ;;
        --shots) shots="$2"; mkdir -p "$shots"; shift 2 ;;
        --install) install=1; shift ;;
        *) echo "unknown argument $1" >&2; exit 2 ;;
    esac
done

if [ "$install" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y xvfb xdotool gcc libx11-dev libxdamage-dev gnome-klotski sgt-puzzles >/dev/null
fi
for tool in Xvfb xdotool cc /usr/games/gnome-klotski /usr/games/sgt-fifteen; do
    command -v "$tool" >/dev/null || { echo "missing $tool (run with --install)" >&2; exit 2; }
done
[ -x "$sluice" ] || { echo "no Sluice program at $sluice (build first)" >&2; exit 2; }
sluice="$(cd "$(dirname "$sluice")" && pwd)/$(basename "$sluice")"
res="$(dirname "$sluice")/res"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/probe" "$here/first_frame_probe.c" -lX11 -lXdamage

display=""
for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display number" >&2; exit 2; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.1; done

# Sluice runs without a sound card here: SDL's dummy audio driver still mixes the music.
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11
# The GTK peers would otherwise wait for the accessibility and settings services of a desktop.
export NO_AT_BRIDGE=1 GSETTINGS_BACKEND=memory

tick="$(getconf CLK_TCK)"
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# CPU of the process over S seconds, in per cent of one core.
cpu_over() {
    local a b
    a=$(cpu_ticks "$1"); sleep "$2"; b=$(cpu_ticks "$1")
    awk -v d=$((b - a)) -v s="$2" -v t="$tick" 'BEGIN { printf "%.2f", 100 * d / t / s }'
}
# Whole process, and its main thread alone (Sluice mixes its music on a thread of its own),
# over the same S seconds: sets cpu and main.
cpu_and_main_over() {
    local a b am bm
    a=$(cpu_ticks "$1"); am=$(awk '{print $14 + $15}' "/proc/$1/task/$1/stat")
    sleep "$2"
    b=$(cpu_ticks "$1"); bm=$(awk '{print $14 + $15}' "/proc/$1/task/$1/stat")
    cpu=$(awk -v d=$((b - a)) -v s="$2" -v t="$tick" 'BEGIN { printf "%.2f", 100 * d / t / s }')
    main=$(awk -v d=$((bm - am)) -v s="$2" -v t="$tick" 'BEGIN { printf "%.2f", 100 * d / t / s }')
}
shot() { [ -z "$shots" ] || import -window root "$shots/$1.png" 2>/dev/null || true; }
rss_mib() { awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }
threads() { awk '/^Threads/ { print $2 }' "/proc/$1/status"; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; for _ in $(seq 50); do [ -e "/proc/$1" ] || break; sleep 0.1; done; }

# Starts a program through the probe; sets pid, draw_ms and windows (made before the first frame).
launch() {
    local line
    line="$("$work/probe" -t 30000 -- "$@" 2>/dev/null </dev/null)" || { echo "could not start $*" >&2; return 1; }
    pid="$(sed -n 's/.*pid=\([0-9]*\).*/\1/p' <<<"$line")"
    draw_ms="$(sed -n 's/.*draw_ms=\([0-9.]*\).*/\1/p' <<<"$line")"
    windows="$(sed -n 's/.*windows=\([0-9]*\).*/\1/p' <<<"$line")"
}
window_of() { xdotool search --sync --onlyvisible --pid "$1" 2>/dev/null | head -1; }
# Counts the pictures put into the window of PID over the next S seconds, in the background
# (the caller measures CPU meanwhile); pictures_done reads the count per second.
pictures_start() { "$work/probe" -w "$(window_of "$1")" -s $(($2 * 1000)) >"$work/pictures.txt" 2>/dev/null & pictures_pid=$!; }
pictures_done() { wait "$pictures_pid" || true; sed -n 's/.*per_s=\([0-9.]*\).*/\1/p' "$work/pictures.txt"; }
# Milliseconds of CPU per picture, from per cent of a core and pictures per second.
ms_per_picture() { awk -v c="$1" -v p="$2" 'BEGIN { if (p > 0) printf "%.2f", c * 10 / p; else print "-" }'; }

# A brick of level 1-2 at content coordinates, placed as the level screen places its board.
brick="$(python3 - "$res/dat/levels/2.jsn" <<'EOF'
import json, sys
level = json.load(open(sys.argv[1]))
w, h = level["width"], level["height"]
for x, column in enumerate(level["map"][:w], 1):
    for y, code in enumerate(column[:h], 1):
        if 0 < code < 100:
            bx, by = (640 - w * 80) / 2, (1136 - h * 80) / 2 + 40
            print(int(bx + x * 80 - 40), int(by + y * 80 - 40))
            sys.exit(0)
EOF
)"
read -r brick_x brick_y <<<"$brick"

# Five levels of stage 1, each opened from the level picker and left through the pause popup.
five_levels="$work/five_levels.txt"
{
    echo "wait 3500"; echo "press btnPlay"; echo "wait 900"; echo "press btnStage"; echo "wait 800"
    for i in 0 1 2 3 4; do
        echo "tap $((149 + 114 * (i % 4))) $((423 + 120 * (i / 4)))"; echo "wait 2500"
        echo "press btnPause"; echo "wait 700"; echo "press btnMenu"; echo "wait 1300"
    done
    echo "wait 60000"
} >"$five_levels"

results="$work/results.txt"
: >"$results"
record() { echo "$1 $2 $3" >>"$results"; printf '  %-34s %s\n' "$1 $2" "$3"; }

run_sluice() {  # NAME RENDERER ARGS...
    local name="$1" renderer="$2"; shift 2
    rm -rf "$work/home"; mkdir -p "$work/home"
    SLUICE_RENDERER="$renderer" launch "$sluice" --home "$work/home" "$@"
}

for round in $(seq "$rounds"); do
    echo "round $round"
    for peer in gnome-klotski sgt-fifteen; do
        launch "/usr/games/$peer"
        record "$peer" start_ms "$draw_ms"
        sleep 3
        shot "r$round-$peer"
        record "$peer" idle_cpu "$(cpu_over "$pid" "$seconds")"
        record "$peer" rss_start_mib "$(rss_mib "$pid")"
        record "$peer" threads "$(threads "$pid")"
        win="$(window_of "$pid")"
        if [ -n "$win" ]; then
            eval "$(xdotool getwindowgeometry --shell "$win")"
            xdotool mousemove --window "$win" $((WIDTH / 2)) $((HEIGHT / 2)) mousedown 1
            sleep 1
            record "$peer" held_cpu "$(cpu_over "$pid" "$seconds")"
            xdotool mouseup 1
            # Five new games: N in sgt-puzzles, Ctrl+N in gnome-klotski.
            xdotool windowfocus "$win" 2>/dev/null || true
            for _ in 1 2 3 4 5; do
                if [ "$peer" = sgt-fifteen ]; then xdotool key n; else xdotool key ctrl+n; fi
                sleep 0.5
            done
            sleep 1
            record "$peer" rss_5games_mib "$(rss_mib "$pid")"
        fi
        stop "$pid"
    done

    for renderer in auto software opengl; do
        run_sluice menu "$renderer"
        record "sluice-$renderer" start_ms "$draw_ms"
        record "sluice-$renderer" windows_made "$windows"
        sleep 5  # the splash screen and the cross-fade into the menu
        pictures_start "$pid" "$seconds"
        cpu_and_main_over "$pid" "$seconds"
        shot "r$round-$renderer-menu"
        record "sluice-$renderer" idle_cpu "$cpu"
        record "sluice-$renderer" idle_main_thread_cpu "$main"
        record "sluice-$renderer" idle_pictures_per_s "$(pictures_done)"
        record "sluice-$renderer" rss_start_mib "$(rss_mib "$pid")"
        record "sluice-$renderer" threads "$(threads "$pid")"
        stop "$pid"
        # Level 1-1 shows the tutorial hand sweeping without end: 30 frames a second drawn.
        run_sluice level "$renderer" --level 1-1
        sleep 3
        pictures_start "$pid" "$seconds"
        animating="$(cpu_over "$pid" "$seconds")"
        per_s="$(pictures_done)"
        record "sluice-$renderer" animating_cpu "$animating"
        record "sluice-$renderer" animating_pictures_per_s "$per_s"
        record "sluice-$renderer" animating_cpu_ms_per_picture "$(ms_per_picture "$animating" "$per_s")"
        shot "r$round-$renderer-animating"
        stop "$pid"
    done

    run_sluice level auto --level 1-2
    sleep 3
    pictures_start "$pid" "$seconds"
    cpu_and_main_over "$pid" "$seconds"
    shot "r$round-level"
    record sluice-auto level_idle_cpu "$cpu"
    record sluice-auto level_idle_main_thread_cpu "$main"
    record sluice-auto level_idle_pictures_per_s "$(pictures_done)"
    stop "$pid"

    # A brick pressed and held still with the real pointer (a script would step the clock itself).
    run_sluice hold auto --level 1-2
    sleep 2.5  # past the start signal
    win="$(window_of "$pid")"
    eval "$(xdotool getwindowgeometry --shell "$win")"
    wx=$((brick_x * WIDTH / 640)); wy=$((brick_y * HEIGHT / 1136))
    xdotool mousemove --window "$win" "$wx" "$wy" mousedown 1 mousemove --window "$win" $((wx + 12)) $((wy + 12))
    sleep 1.5
    pictures_start "$pid" "$seconds"
    cpu_and_main_over "$pid" "$seconds"
    shot "r$round-held"
    record sluice-auto held_cpu "$cpu"
    record sluice-auto held_main_thread_cpu "$main"
    record sluice-auto held_pictures_per_s "$(pictures_done)"
    xdotool mouseup 1
    stop "$pid"

    run_sluice levels auto --script "$five_levels"
    sleep 32
    shot "r$round-five-levels"
    record sluice-auto rss_5levels_mib "$(rss_mib "$pid")"
    stop "$pid"
done

echo
echo "min / median / max over $rounds rounds (load average now: $(cut -d' ' -f1-3 /proc/loadavg))"
awk '{ key = $1 " " $2; v[key] = v[key] " " $3 } END { for (k in v) print k v[k] }' "$results" | sort |
while read -r prog figure values; do
    sorted="$(tr ' ' '\n' <<<"$values" | sort -g | tr '\n' ' ')"
    # shellcheck disable=SC2086
    set -- $sorted
    n=$#; mid=$(((n + 1) / 2))
    printf '  %-16s %-16s %8s / %8s / %8s\n' "$prog" "$figure" "$1" "${!mid}" "${!n}"
done

echo
echo "Sluice's start against the faster peer of the same round (min / median / max):"
for renderer in auto software opengl; do
    awk -v r="sluice-$renderer" '
        $2 == "start_ms" && ($1 == "gnome-klotski" || $1 == "sgt-fifteen") { peer[$1] = peer[$1] " " $3 }
        $2 == "start_ms" && $1 == r { mine = mine " " $3 }
        END {
            nk = split(peer["gnome-klotski"], k, " "); split(peer["sgt-fifteen"], f, " "); n = split(mine, s, " ")
            for (i = 1; i <= n; ++i) { fast = k[i] < f[i] ? k[i] : f[i]; printf "%.2f\n", s[i] / fast }
        }' "$results" | sort -g | tr '\n' ' ' | awk -v r="$renderer" '{ n = NF; m = int((n + 1) / 2); printf "  sluice-%-9s %s / %s / %s\n", r, $1, $m, $n }'
done

# Medians of every figure, then Sluice's (auto renderer) against each peer's of the same kind.
echo
echo "Sluice (auto) against the peers, medians (ratio = Sluice / peer; '-' where the peer's is 0):"
awk '
    { key = $1 " " $2; v[key] = v[key] " " $3 }
    END {
        for (k in v) {
            n = split(v[k], a, " ")
            for (i = 2; i <= n; ++i) { x = a[i]; for (j = i - 1; j >= 1 && a[j] + 0 > x + 0; --j) a[j + 1] = a[j]; a[j + 1] = x }
            med[k] = a[int((n + 1) / 2)]
        }
        split("start_ms:start_ms idle_cpu:idle_cpu level_idle_cpu:idle_cpu held_cpu:held_cpu rss_start_mib:rss_start_mib rss_5levels_mib:rss_5games_mib threads:threads", pairs, " ")
        for (i = 1; i in pairs; ++i) {
            split(pairs[i], p, ":"); mine = med["sluice-auto " p[1]]
            line = sprintf("  %-16s %8s", p[1], mine)
            for (j = 1; j <= 2; ++j) {
                peer = j == 1 ? "gnome-klotski" : "sgt-fifteen"; theirs = med[peer " " p[2]]
                ratio = theirs + 0 > 0 ? sprintf("%.2f", mine / theirs) : "-"
                line = line sprintf("   %s %s %s (x%s)", peer, p[2], theirs, ratio)
            }
            print line
        }
    }' "$results"
