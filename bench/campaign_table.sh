#!/bin/sh
# Regenerates docs/CAMPAIGN.md: the bot's whole headless campaigns, seeds 1 to 5 on each
# difficulty, as a table per level and difficulty (campaigns won, health left, revives and
# retries, game seconds the level took). Builds nothing.
#
#   bench/campaign_table.sh [build/release/src/app/velmora] [docs/CAMPAIGN.md]
set -eu
velmora=${1:-build/release/src/app/velmora}
doc=${2:-docs/CAMPAIGN.md}
if [ ! -x "$velmora" ]; then
  echo "usage: $0 [PATH/TO/velmora] [OUTPUT.md]" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

for difficulty in easy medium hard; do
  for seed in 1 2 3 4 5; do
    mkdir -p "$work/save.$difficulty.$seed"
    # A lost campaign is a result too: its rows are kept, the exit code is not a failure here.
    "$velmora" --headless --autoplay --campaign --seed "$seed" --difficulty "$difficulty" --frames 45000 --stats \
      --save-dir "$work/save.$difficulty.$seed" 2>/dev/null | grep -E '^(level [0-9]|total)' |
      sed "s/^/$difficulty\t$seed\t/" >>"$work/rows" || true
  done
done

{
  echo "# The bot's campaigns"
  echo
  echo "Written by \`bench/campaign_table.sh\`; do not edit by hand. Each row: the autoplay bot's whole"
  echo "headless campaigns from the menu (\`--autoplay --campaign\`), seeds 1 to 5, on one level and"
  echo "difficulty. *Won* counts the campaigns in which the level was won; *health left* is out of 5 at"
  echo "the win panel; *revives* and *retries* are summed over the five; *game s* is the level's game time"
  echo "over all its attempts (mean, and the range)."
  echo
  echo "| level | difficulty | won | health left (mean, min-max) | revives | retries | game s (mean, min-max) |"
  echo "|---|---|---|---|---|---|---|"
  awk -F '\t' '
    $3 ~ /^level/ {
      key = substr($3, 7) SUBSEP $1
      if (!(key in n)) { lo[key] = 1e9; hlo[key] = 1e9 }
      n[key]++; won[key] += $4 == "won"; rev[key] += $8; ret[key] += $9
      h[key] += $7; if ($7 < hlo[key]) hlo[key] = $7; if ($7 > hhi[key]) hhi[key] = $7
      g[key] += $10; if ($10 < lo[key]) lo[key] = $10; if ($10 > hi[key]) hi[key] = $10
    }
    END {
      split("easy medium hard", order, " ")
      for (level = 1; level <= 5; level++)
        for (j = 1; j <= 3; j++) {
          k = level SUBSEP order[j]
          if (!(k in n)) continue
          printf "| %s | %s | %d of %d | %.1f, %d-%d | %d | %d | %.1f, %.1f-%.1f |\n", level, order[j], won[k], 5,
                 h[k] / n[k], hlo[k], hhi[k], rev[k], ret[k], g[k] / n[k], lo[k], hi[k]
        }
    }' "$work/rows"
  echo
  echo "Whole campaigns: $(awk -F '\t' '$3 == "total" && $4 == "won" { w++ } $3 == "total" { t++ } END { printf "%d of %d won", w, t }' "$work/rows")."
} >"$doc"
echo "wrote $doc"
