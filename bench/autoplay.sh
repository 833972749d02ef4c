#!/bin/sh
# A whole headless autoplay run of a level (level 1 unless told), from the program's start to the win: the wall time
# against the level's game time (how many times faster than real time it plays) and the frame
# time percentiles of the simulated frames, as --stats prints them. Builds nothing: give it the
# velmora program of a build whose generated sounds and sprites exist (a Release build for
# figures worth quoting). Runs several times and prints each run, then the medians.
#
#   bench/autoplay.sh build/release/src/app/velmora [runs (default 5)] [difficulty (default medium)] [level (default 1)]
set -eu

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH/TO/velmora [runs (default 5)] [easy|medium|hard] [level]" >&2
  exit 2
fi
velmora=$1
runs=${2:-5}
difficulty=${3:-medium}
level=${4:-1}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

i=1
while [ "$i" -le "$runs" ]; do
  mkdir -p "$work/save$i"
  start=$(date +%s.%N)
  # 9000 frames (five minutes of game time) at most, so a bot that stops winning ends the run.
  if ! "$velmora" --headless --level "$level" --autoplay --seed "$i" --difficulty "$difficulty" --frames 9000 --stats \
      --save-dir "$work/save$i" >"$work/out$i" 2>"$work/err$i"; then
    echo "$0: run $i did not win:" >&2
    tail -n 20 "$work/out$i" "$work/err$i" >&2
    exit 1
  fi
  end=$(date +%s.%N)
  awk -v s="$start" -v e="$end" 'BEGIN { printf "wall seconds\t%.3f\n", e - s }' >>"$work/out$i"
  i=$((i + 1))
done

# Each run's line, then the median of each column across the runs.
awk -F '\t' -v runs="$runs" -v difficulty="$difficulty" -v level="$level" '
  FNR == 1 { run++ }
  $1 == "wall seconds"  { wall[run] = $2 }
  $1 == "game seconds"  { game[run] = $2 }
  $1 == "frames"        { frames[run] = $2 }
  $1 == "frame ms p50"  { f50[run] = $2 }
  $1 == "frame ms p90"  { f90[run] = $2 }
  $1 == "frame ms p99"  { f99[run] = $2 }
  $1 == "frame ms max"  { fmax[run] = $2 }
  function median(a,   n, i, j, t, v) {
    n = 0
    for (i in a) v[++n] = a[i] + 0
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    printf "level %d won by the bot headless on %s, %d runs (seeds 1 to %d)\n", level, difficulty, runs, runs
    printf "run\tframes\tgame s\twall s\tx real time\tframe ms p50\tp90\tp99\tmax\n"
    for (i = 1; i <= run; i++) {
      speed[i] = game[i] / wall[i]
      printf "%d\t%d\t%.2f\t%.2f\t%.1f\t%.3f\t%.3f\t%.3f\t%.3f\n", i, frames[i], game[i], wall[i], speed[i], f50[i], f90[i], f99[i], fmax[i]
    }
    printf "median\t%d\t%.2f\t%.2f\t%.1f\t%.3f\t%.3f\t%.3f\t%.3f\n", median(frames), median(game), median(wall), median(speed),
           median(f50), median(f90), median(f99), median(fmax)
  }' $(i=1; while [ "$i" -le "$runs" ]; do printf '%s ' "$work/out$i"; i=$((i + 1)); done)
