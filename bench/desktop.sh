#!/bin/bash
# Desktop CPU per second, frame rate and first-frame time under Xvfb, the
# saver against the minimal SDL2 program (peer_sdl), run alternately; and
# headless start-up against the trivial process. Medians of ROUNDS runs.
#   bench/desktop.sh [BUILD_DIR] [ROUNDS]
# CPU is given for whole runs of FRAMES frames (start-up included) and per
# second of showing: the CPU and wall time of a run of WARM frames taken off
# those of the whole run, which leaves what the frames after the first WARM cost.
# RENDER=software (the default) sets SDL_RENDER_DRIVER for both programs;
# RENDER=default leaves each to choose its renderer.
set -eu
build=${1:-build}
rounds=${2:-5}
frames=${FRAMES:-300}
warm=${WARM:-60}
render=${RENDER:-software}
saver="$build/morivel --audio=none"
peer="$build/bench/peer_sdl"
trivial="$build/bench/peer_trivial"
# The software renderer shown through X directly (SDL would otherwise show its
# window surface through an OpenGL texture); the saver always does so.
[ "$render" = software ] && export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
export SDL_AUDIODRIVER=dummy

median() { sort -n | awk '{v[NR]=$1} END {if (NR%2) print v[(NR+1)/2]; else print (v[NR/2]+v[NR/2+1])/2}'; }

# Wall seconds, CPU seconds of the program itself (to the millisecond), and
# clock ticks of the X server.
run() {
    local xs0 xs1 out TIMEFORMAT="%3R %3U %3S"
    xs0=$(awk '{print $14+$15}' /proc/"$xpid"/stat)
    out=$( { time "$@" >/dev/null 2>&1; } 2>&1 ) || true
    xs1=$(awk '{print $14+$15}' /proc/"$xpid"/stat)
    echo "$(echo "$out" | tail -n1) $(( xs1 - xs0 ))"
}

start_ms() {  # wall milliseconds of a run to its first frame (and exit)
    local t0 t1
    t0=$(date +%s%N); "$@" >/dev/null 2>&1; t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000 ))
}

# Both programs send frames to the X server through shared memory (MIT-SHM);
# without a free segment they fall back to copying them through the socket.
if [ "$(ipcs -m 2>/dev/null | grep -c '^0x')" -ge "$(cat /proc/sys/kernel/shmmni)" ]; then
    echo "warning: no shared memory segment is free (ipcs -m): frames go through the X socket;" \
         "run in a fresh IPC namespace (unshare --ipc) for the usual figures" >&2
fi
hz=$(getconf CLK_TCK)
echo "renderer: $render; $frames frames per run; $rounds rounds"
for size in 1024x768 1920x1080; do
    display=:$(( 150 + RANDOM % 100 ))
    while [ -e /tmp/.X11-unix/X${display#:} ]; do display=:$(( 150 + RANDOM % 100 )); done
    Xvfb "$display" -screen 0 "${size}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    sleep 1
    export DISPLAY=$display
    : > /tmp/desktop-bench.$$
    for r in $(seq "$rounds"); do
        for who in saver peer; do
            if [ $who = saver ]; then cmd=($saver --frames=$frames /s); else cmd=($peer --frames=$frames); fi
            read -r wall user sys xticks <<<"$(run "${cmd[@]}")"
            if [ $who = saver ]; then cmd=($saver --frames=$warm /s); else cmd=($peer --frames=$warm); fi
            read -r wall0 user0 sys0 xticks0 <<<"$(run "${cmd[@]}")"
            echo "$who cpu $(echo "($user + $sys) / $wall" | bc -l) fps $(echo "$frames / $wall" | bc -l) xcpu $(echo "$xticks / $hz / $wall" | bc -l) steady $(echo "($user + $sys - $user0 - $sys0) / ($wall - $wall0)" | bc -l) rate $(echo "($frames - $warm) / ($wall - $wall0)" | bc -l)" >> /tmp/desktop-bench.$$
            if [ $who = saver ]; then cmd=($saver --frames=1 /s); else cmd=($peer --frames=1); fi
            echo "$who first $(start_ms "${cmd[@]}")" >> /tmp/desktop-bench.$$
        done
    done
    for who in saver peer; do
        cpu=$(awk -v w=$who '$1==w && $2=="cpu" {print $3}' /tmp/desktop-bench.$$ | median)
        fps=$(awk -v w=$who '$1==w && $2=="cpu" {print $5}' /tmp/desktop-bench.$$ | median)
        xcpu=$(awk -v w=$who '$1==w && $2=="cpu" {print $7}' /tmp/desktop-bench.$$ | median)
        steady=$(awk -v w=$who '$1==w && $2=="cpu" {print $9}' /tmp/desktop-bench.$$ | median)
        rate=$(awk -v w=$who '$1==w && $2=="cpu" {print $11}' /tmp/desktop-bench.$$ | median)
        first=$(awk -v w=$who '$1==w && $2=="first" {print $3}' /tmp/desktop-bench.$$ | median)
        printf "%-9s %-6s CPU %5.2f %% of a core (showing %5.2f %%), X server %5.2f %%, %5.1f frames/s (showing %5.1f), first frame %6.1f ms\n" \
            "$size" "$who" "$(echo "$cpu * 100" | bc -l)" "$(echo "$steady * 100" | bc -l)" "$(echo "$xcpu * 100" | bc -l)" "$fps" "$rate" "$(echo "$first / 1000" | bc -l)"
    done
    kill "$xpid"
    wait "$xpid" 2>/dev/null || true
    rm -f /tmp/desktop-bench.$$
done

unset DISPLAY
: > /tmp/desktop-bench.$$
for r in $(seq $(( rounds * 4 ))); do
    echo "headless $(start_ms $saver --video=headless --frames=1 /s)" >> /tmp/desktop-bench.$$
    echo "trivial $(start_ms "$trivial")" >> /tmp/desktop-bench.$$
done
for who in headless trivial; do
    printf "start-up %-8s to first frame %6.1f ms\n" "$who" \
        "$(echo "$(awk -v w=$who '$1==w {print $2}' /tmp/desktop-bench.$$ | median) / 1000" | bc -l)"
done
rm -f /tmp/desktop-bench.$$
