#!/bin/sh
# Rendered frame time of level 1 at 1280x720 on the software renderer (Mesa's llvmpipe under
# Xvfb). Builds nothing: give it the velmora program of a build whose generated sounds and
# sprites exist. Runs level 1 windowed several times and prints each run's figures from
# --stats, then the medians across the runs. The frame cap's sleep is not in either figure.
#
#   bench/render_level1.sh build/release/src/app/velmora [runs (default 5)] [start|ride]
#
# start (the default): the first 300 frames, the ride to the first stop, nobody playing.
# ride: the bot plays the whole level (seed 1, medium), every stop and the end panel.
#
# "cpu ms/frame" is the CPU time of the run (the game with all of llvmpipe's threads, and the
# X server that takes each frame) less that of a run of one frame, per frame: on a shared
# machine it moves much less than the times do, which follow how many cores are free. The
# load average is printed before and after. Where the build's velmora_bench is beside the
# program (build/release/bench), the floor follows: an empty frame, the window cleared and
# swapped, and the runs' medians as multiples of it.
set -eu

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH/TO/velmora [runs (default 5)] [start|ride]" >&2
  exit 2
fi
velmora=$1
runs=${2:-5}
mode=${3:-start}
case "$mode" in
  start) play="--frames 300" ;;
  ride) play="--autoplay --seed 1 --difficulty medium" ;;
  *) echo "$0: the mode is start or ride, not \"$mode\"" >&2; exit 2 ;;
esac
command -v xvfb-run >/dev/null || { echo "$0: xvfb-run is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# The CPU seconds of every child that has finished so far (user plus system), from `times`
# run by the script's own shell (in a $(...) it would count that subshell's children).
cpu_so_far() {
  awk 'NR == 2 {
    split($1, u, /[ms]/); split($2, s, /[ms]/)
    printf "%.3f\n", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' "$work/times"
}

# One windowed run of level 1; its --stats into $1.
run_level() {
  mkdir -p "$work/save"
  out=$1
  shift
  # The software renderer even where a GPU driver would be picked up.
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$velmora" --level 1 "$@" --stats --save-dir "$work/save" >"$out" 2>"$out.err"
}

echo "load average at the start: $(cut -d ' ' -f 1-3 /proc/loadavg)"
# What starting the program and loading the level cost, taken off each run's CPU time.
times >"$work/times"
before=$(cpu_so_far)
if ! run_level "$work/startup" --frames 1; then
  echo "$0: the program could not run level 1:" >&2
  grep -v '^ALSA' "$work/startup.err" | tail -n 20 >&2
  exit 1
fi
times >"$work/times"
startup=$(awk -v a="$before" -v b="$(cpu_so_far)" 'BEGIN { printf "%.3f", b - a }')

i=1
while [ "$i" -le "$runs" ]; do
  times >"$work/times"
  before=$(cpu_so_far)
  # shellcheck disable=SC2086  # $play is a list of options
  if ! run_level "$work/out$i" $play; then
    # A ride the bot lost exits 3; its figures still stand.
    if ! grep -q '^outcome' "$work/out$i"; then
      echo "$0: run $i failed:" >&2
      grep -v '^ALSA' "$work/out$i.err" | tail -n 20 >&2
      exit 1
    fi
  fi
  times >"$work/times"
  after=$(cpu_so_far)
  if ! grep -q '^render ms p50' "$work/out$i"; then
    echo "$0: run $i printed no render figures (no window opened?):" >&2
    grep -v '^ALSA' "$work/out$i.err" | tail -n 5 >&2
    exit 1
  fi
  frames=$(awk -F '\t' '$1 == "frames" { print $2 }' "$work/out$i")
  awk -v a="$before" -v b="$after" -v s="$startup" -v f="$frames" \
    'BEGIN { printf "cpu ms per frame\t%.3f\n", (b - a - s) * 1000 / (f > 1 ? f - 1 : 1) }' >>"$work/out$i"
  i=$((i + 1))
done
floor_bench=$(dirname "$velmora")/../../bench/velmora_bench
floor=""
if [ -x "$floor_bench" ]; then
  LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
    "$floor_bench" --benchmark_filter=BM_WindowedEmptyFrame --benchmark_format=csv >"$work/floor" 2>/dev/null || true
  # Its counters, p50_ms and p99_ms, are the last two columns.
  floor=$(awk -F ',' '/^"BM_WindowedEmptyFrame/ { print $(NF - 1), $NF }' "$work/floor")
fi
echo "load average at the end: $(cut -d ' ' -f 1-3 /proc/loadavg)"

# Each run's line, then the median of each column across the runs.
awk -F '\t' -v runs="$runs" -v mode="$mode" -v floor="$floor" '
  FNR == 1 { run++ }
  $1 == "frames" { frames[run] = $2 }
  $1 == "render ms p50" { r50[run] = $2 }
  $1 == "render ms p99" { r99[run] = $2 }
  $1 == "frame ms p50"  { f50[run] = $2 }
  $1 == "frame ms p99"  { f99[run] = $2 }
  $1 == "draw calls p50" { calls[run] = $2 }
  $1 == "triangles p50" { tris[run] = $2 }
  $1 == "cpu ms per frame" { cpu[run] = $2 }
  function median(a,   n, i, j, t, v) {
    n = 0
    for (i in a) v[++n] = a[i] + 0
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    printf "level 1, 1280x720, %s, %d runs\n", mode == "ride" ? "the bot rides the whole level" : "the first 300 frames", runs
    printf "run\tframes\trender ms p50\trender ms p99\tframe ms p50\tframe ms p99\tdraw calls p50\ttriangles p50\tcpu ms/frame\n"
    for (i = 1; i <= run; i++)
      printf "%d\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%.1f\n", i, frames[i], r50[i], r99[i], f50[i], f99[i], calls[i], tris[i], cpu[i]
    printf "median\t%d\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\t%.1f\n", median(frames), median(r50), median(r99), median(f50),
           median(f99), median(calls), median(tris), median(cpu)
    if (split(floor, fl, " ") == 2 && fl[1] > 0 && fl[2] > 0)
      printf "floor (an empty frame, cleared and swapped): p50 %.3f ms, p99 %.3f ms; render p50 %.1fx, p99 %.1fx that\n",
             fl[1], fl[2], median(r50) / fl[1], median(r99) / fl[2]
  }' $(i=1; while [ "$i" -le "$runs" ]; do printf '%s ' "$work/out$i"; i=$((i + 1)); done)
