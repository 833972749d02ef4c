#!/bin/bash
# bench/bot_table.sh [VELMORA]: the autoplay bot on level 1, seeds 1 to 10 on each difficulty,
# as a Markdown table: outcome, health left, score, and for each stop when the ride reached it
# and how long it took to clear (game seconds). Runs offline, so a lost run had no revive.
bin=${1:-build/release/src/app/velmora}
printf "| difficulty | seed | outcome | health left | score | stop 1 (arrive/clear s) | stop 2 | stop 3 | game s |\n|---|---|---|---|---|---|---|---|---|\n"
for d in easy medium hard; do
  for s in $(seq 1 10); do
    dir=$(mktemp -d)
    out=$($bin --headless --autoplay --level 1 --difficulty $d --seed $s --stats --offline --save-dir $dir 2>/dev/null)
    rm -rf $dir
    o=$(awk -F'\t' '$1=="outcome"{print $2}' <<<"$out")
    h=$(awk -F'\t' '$1=="health left"{print $2}' <<<"$out")
    sc=$(awk -F'\t' '$1=="score"{print $2}' <<<"$out")
    g=$(awk -F'\t' '$1=="game seconds"{print $2}' <<<"$out")
    st=$(awk -F'\t' '$1 ~ /^stop [123]$/{printf "%s / %s | ", $2, $3}' <<<"$out")
    printf "| %s | %s | %s | %s | %s | %s%s |\n" $d $s "$o" "$h" "$sc" "$st" "$g"
  done
done
