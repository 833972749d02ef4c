#!/bin/sh
# Whole headless campaigns played by the bot from the menu, on each difficulty: the wall time
# of the campaign (the program's start to its exit) against its game time, and each level's
# simulated frame times, as --stats prints them. Builds nothing: give it the velmora program
# of a build whose generated sounds and sprites exist (a Release build for figures worth
# quoting). Each difficulty runs with seeds 1 to RUNS; the medians are printed.
#
#   bench/campaign.sh build/release/src/app/velmora [runs (default 3)]
set -eu

if [ $# -lt 1 ] || [ ! -x "$1" ]; then
  echo "usage: $0 PATH/TO/velmora [runs (default 3)]" >&2
  exit 2
fi
velmora=$1
runs=${2:-3}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for difficulty in easy medium hard; do
  i=1
  while [ "$i" -le "$runs" ]; do
    out="$work/$difficulty.$i"
    mkdir -p "$work/save.$difficulty.$i"
    start=$(date +%s.%N)
    # Five minutes of game time a level at most, so a bot that stops winning ends the run.
    if ! "$velmora" --headless --autoplay --campaign --seed "$i" --difficulty "$difficulty" --frames 45000 --stats \
        --save-dir "$work/save.$difficulty.$i" >"$out" 2>"$out.err"; then
      echo "$0: the $difficulty campaign with seed $i did not win:" >&2
      grep -E '^(level|total)' "$out" >&2 || true
      exit 1
    fi
    end=$(date +%s.%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "program wall seconds\t%.3f\n", e - s }' >>"$out"
    i=$((i + 1))
  done
done

# One line per difficulty (the whole campaign), then one per level and difficulty (its frames).
awk -F '\t' -v runs="$runs" '
  function median(list,   n, v, i, j, t) {
    n = split(list, v, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
  }
  FNR == 1 { split(FILENAME, part, "/"); split(part[length(part)], name, "."); d = name[1]; if (!(d in seen)) { seen[d] = 1; order[++nd] = d } }
  $1 == "game seconds"         { game[d] = game[d] " " $2 }
  $1 == "frames"               { frames[d] = frames[d] " " $2 }
  $1 == "program wall seconds" { wall[d] = wall[d] " " $2 }
  $1 ~ /^level [0-9]$/ {
    key = d SUBSEP $1
    if (!(key in lp50)) { levels[d] = levels[d] " " substr($1, 7) }
    lgame[key] = lgame[key] " " $8; lwall[key] = lwall[key] " " $9
    lp50[key] = lp50[key] " " $10; lp90[key] = lp90[key] " " $11; lp99[key] = lp99[key] " " $12; lmax[key] = lmax[key] " " $13
  }
  END {
    printf "whole campaigns won by the bot headless, seeds 1 to %d, medians\n", runs
    printf "difficulty\tframes\tgame s\twall s\tx real time\n"
    for (k = 1; k <= nd; k++) {
      d = order[k]
      printf "%s\t%d\t%.2f\t%.2f\t%.0f\n", d, median(frames[d]), median(game[d]), median(wall[d]), median(game[d]) / median(wall[d])
    }
    printf "\nsimulated frames per level, milliseconds, medians\n"
    printf "difficulty\tlevel\tgame s\twall s\tp50\tp90\tp99\tmax\n"
    for (k = 1; k <= nd; k++) {
      d = order[k]
      n = split(levels[d], lv, " ")
      for (i = 1; i <= n; i++) {
        key = d SUBSEP "level " lv[i]
        printf "%s\t%s\t%.2f\t%.3f\t%.3f\t%.3f\t%.3f\t%.3f\n", d, lv[i], median(lgame[key]), median(lwall[key]),
               median(lp50[key]), median(lp90[key]), median(lp99[key]), median(lmax[key])
      }
    }
  }' $(for d in easy medium hard; do i=1; while [ "$i" -le "$runs" ]; do printf '%s ' "$work/$d.$i"; i=$((i + 1)); done; done)
