#!/bin/sh
# Regenerates docs/CAMPAIGN.md: the bot's whole headless campaigns, seeds 1 to 5 on each
# difficulty, at both of its skills (the expert, and the player at a first-time person's
# pace), as a table per skill, level and difficulty (campaigns won, health left, revives and
# retries, game seconds the level took); then the player on each level on its own, since a
# campaign ends at a level lost on its retry and the levels after it go unplayed. Builds
# nothing; the runs go side by side, JOBS at a time (default 6).
#
#   bench/campaign_table.sh [build/release/src/app/velmora] [docs/CAMPAIGN.md]
set -eu
velmora=${1:-build/release/src/app/velmora}
doc=${2:-docs/CAMPAIGN.md}
jobs=${JOBS:-6}
if [ ! -x "$velmora" ]; then
  echo "usage: $0 [PATH/TO/velmora] [OUTPUT.md]" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# One run a line: kind (campaign or level N), skill, difficulty, seed. Each run writes its own
# rows file, tagged with skill, difficulty and seed; a lost run is a result too (its exit code
# is no failure here).
for skill in expert player; do
  for difficulty in easy medium hard; do
    for seed in 1 2 3 4 5; do
      echo "campaign $skill $difficulty $seed"
    done
  done
done >"$work/runs"
for level in 1 2 3 4 5; do
  for difficulty in easy medium hard; do
    for seed in 1 2 3 4 5; do
      echo "$level player $difficulty $seed"
    done
  done
done >>"$work/runs"

export velmora work
xargs -P "$jobs" -L 1 sh -c '
  kind=$0 skill=$1 difficulty=$2 seed=$3
  name="$kind.$skill.$difficulty.$seed"
  mkdir -p "$work/save.$name"
  if [ "$kind" = campaign ]; then
    "$velmora" --headless --autoplay --campaign --bot-skill "$skill" --seed "$seed" --difficulty "$difficulty" \
      --frames 60000 --stats --save-dir "$work/save.$name" 2>/dev/null | grep -E "^(level [0-9]|total)" |
      sed "s/^/$skill\t$difficulty\t$seed\t/" >"$work/rows.$name" || true
  else
    # A level on its own: its one revive, no retry; the --stats lines as one row.
    "$velmora" --headless --autoplay --level "$kind" --bot-skill "$skill" --seed "$seed" --difficulty "$difficulty" \
      --frames 30000 --stats --save-dir "$work/save.$name" 2>/dev/null |
      awk -F "\t" -v tag="$kind\t$difficulty\t$seed" "{ v[\$1] = \$2 }
        END { print tag \"\t\" v[\"outcome\"] \"\t\" v[\"health left\"] \"\t\" v[\"adverts watched\"] \"\t\" v[\"game seconds\"] }" \
      >"$work/single.$name" || true
  fi
  rm -rf "$work/save.$name"
' <"$work/runs"
cat "$work"/rows.* >"$work/rows"
cat "$work"/single.* >"$work/single"

# A table of results per level and difficulty, from lines of: level, difficulty, outcome,
# health left, revives, retries ("-" for runs that have none), game seconds. Each level and
# difficulty is out of 5 seeds; one that fewer reached says so.
table() {
  echo "| level | difficulty | won | health left (mean, min-max) | revives | retries | game s (mean, min-max) |"
  echo "|---|---|---|---|---|---|---|"
  awk -F '\t' '
    {
      key = $1 SUBSEP $2
      if (!(key in n)) { lo[key] = 1e9; hlo[key] = 1e9; hhi[key] = -1e9 }
      n[key]++; won[key] += $3 == "won"; rev[key] += $5; ret[key] = $6 == "-" ? "-" : ret[key] + $6
      h[key] += $4; if ($4 < hlo[key]) hlo[key] = $4; if ($4 > hhi[key]) hhi[key] = $4
      g[key] += $7; if ($7 < lo[key]) lo[key] = $7; if ($7 > hi[key]) hi[key] = $7
    }
    END {
      split("easy medium hard", order, " ")
      for (level = 1; level <= 5; level++)
        for (j = 1; j <= 3; j++) {
          k = level SUBSEP order[j]
          if (!(k in n)) continue
          played = n[k] < 5 ? sprintf(" (%d reached it)", n[k]) : ""
          printf "| %s | %s | %d of 5%s | %.1f, %d-%d | %d | %s | %.1f, %.1f-%.1f |\n", level, order[j], won[k], played,
                 h[k] / n[k], hlo[k], hhi[k], rev[k], ret[k], g[k] / n[k], lo[k], hi[k]
        }
    }'
}

# One skill's campaigns, as the table's lines, and how many of them were won.
campaigns() {
  awk -F '\t' -v skill="$1" -v OFS='\t' '$1 == skill && $4 ~ /^level/ { print substr($4, 7), $2, $5, $8, $9, $10, $11 }' \
    "$work/rows" | table
  echo
  echo "Whole campaigns: $(awk -F '\t' -v skill="$1" '$1 == skill && $4 == "total" && $5 == "won" { w++ }
    $1 == skill && $4 == "total" { t++ } END { printf "%d of %d won", w, t }' "$work/rows")."
}

{
  echo "# The bot's campaigns"
  echo
  echo "Written by \`bench/campaign_table.sh\`; do not edit by hand. Each row: the autoplay bot's whole"
  echo "headless campaigns from the menu (\`--autoplay --campaign\`), seeds 1 to 5, on one level and"
  echo "difficulty. *Won* counts the campaigns in which the level was won (a campaign ends at a level"
  echo "lost again on its retry, so the levels after it are not reached); *health left* is out of 5 at"
  echo "the win panel (at the end of the last attempt of a lost level); *revives* and *retries* are"
  echo "summed over the campaigns; *game s* is the level's game time over all its attempts (mean, and"
  echo "the range)."
  echo
  echo "## The expert (\`--bot-skill expert\`, the default)"
  echo
  echo "It sees every enemy wherever it is, turns onto it in a few frames and shoots the moment the"
  echo "view is on it: what the levels allow at best."
  echo
  campaigns expert
  echo
  echo "## The player (\`--bot-skill player\`)"
  echo
  echo "The same bot at a first-time person's pace (\`PlayerPace\`): it notices what is in view or close"
  echo "enough to hear, a reaction time (~0.32 s) later; its turns take the time of a thumb's aimed"
  echo "movement (Fitts' law), land off the mark and settle by corrections; it taps shoot a moment"
  echo "after the sights are on, about four times a second, and reloads a moment after the magazine"
  echo "empties; at a stop with nobody in sight it looks around."
  echo
  campaigns player
  echo
  echo "### The player on each level on its own"
  echo
  echo "\`--autoplay --level N --bot-skill player\`, seeds 1 to 5: each level from its start with full"
  echo "health, one revive (the advert) and no retry, whatever the levels before it did."
  echo
  awk -F '\t' -v OFS='\t' '{ print $1, $2, $4, $5, $6, "-", $7 }' "$work/single" | table
} >"$doc"
echo "wrote $doc"
