#!/bin/sh
# Rendered frame time of level 1 at 1280x720 on the software renderer (Mesa's llvmpipe under
# Xvfb). Builds nothing: give it the velmora program of a build whose generated sounds and
# sprites exist. Runs 300 windowed frames several times and prints each run's figures from
# --stats, then the medians across the runs. The frame cap's sleep is not in either figure.
#
#   bench/render_level1.sh build/release/src/app/velmora [runs]
set -eu

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH/TO/velmora [runs (default 5)]" >&2
  exit 2
fi
velmora=$1
runs=${2:-5}
frames=300
command -v xvfb-run >/dev/null || { echo "$0: xvfb-run is not installed" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

i=1
while [ "$i" -le "$runs" ]; do
  mkdir -p "$work/save$i"
  # The software renderer even where a GPU driver would be picked up.
  if ! LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a -s "-screen 0 1280x720x24" \
      "$velmora" --level 1 --frames "$frames" --stats --save-dir "$work/save$i" \
      >"$work/out$i" 2>"$work/err$i"; then
    echo "$0: run $i failed:" >&2
    grep -v '^ALSA' "$work/err$i" | tail -n 20 >&2
    exit 1
  fi
  if ! grep -q '^render ms p50' "$work/out$i"; then
    echo "$0: run $i printed no render figures (no window opened?):" >&2
    grep -v '^ALSA' "$work/err$i" | tail -n 5 >&2
    exit 1
  fi
  i=$((i + 1))
done

# Each run's line, then the median of each column across the runs.
awk -F '\t' -v runs="$runs" -v frames="$frames" '
  FNR == 1 { run++ }
  $1 == "render ms p50" { r50[run] = $2 }
  $1 == "render ms p99" { r99[run] = $2 }
  $1 == "frame ms p50"  { f50[run] = $2 }
  $1 == "frame ms p99"  { f99[run] = $2 }
  $1 == "draw calls p50" { calls[run] = $2 }
  $1 == "triangles p50" { tris[run] = $2 }
  function median(a,   n, i, j, t, v) {
    n = 0
    for (i in a) v[++n] = a[i] + 0
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  END {
    printf "level 1, 1280x720, %d frames a run, %d runs\n", frames, runs
    printf "run\trender ms p50\trender ms p99\tframe ms p50\tframe ms p99\tdraw calls p50\ttriangles p50\n"
    for (i = 1; i <= run; i++) printf "%d\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\n", i, r50[i], r99[i], f50[i], f99[i], calls[i], tris[i]
    printf "median\t%.3f\t%.3f\t%.3f\t%.3f\t%d\t%d\n", median(r50), median(r99), median(f50), median(f99), median(calls), median(tris)
  }' $(i=1; while [ "$i" -le "$runs" ]; do printf '%s ' "$work/out$i"; i=$((i + 1)); done)
