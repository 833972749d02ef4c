#!/bin/bash
# Fuzzes the content loaders and the save store with libFuzzer (clang 14, ASan + UBSan).
# Usage: tools/fuzz.sh [SECONDS] [WORKERS] [TARGET...]
#   SECONDS  how long each target runs (default 60)
#   WORKERS  fuzzing processes per target (default 1; more uses libFuzzer's fork mode)
#   TARGET   scene prefab animator sequence settings store (default: all of them)
# PARALLEL=N runs N targets at once (default 1). Everything runs under `nice -n 19`.
# Corpora grow in build/fuzz/corpus/<target> (seeded from our assets and saves); a finding
# is written to build/fuzz/findings/<target>/ and makes the script exit 1. The last line
# per target gives its runs and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
((${#targets[@]})) || targets=(scene prefab animator sequence settings store)
parallel=${PARALLEL:-1}

tools/setup.sh fuzz
jobs=$(nproc)
((jobs > 8)) && jobs=8  # a shared machine
nice -n 19 cmake --build --preset fuzz -j "${FUZZ_BUILD_JOBS:-$jobs}" >/dev/null
build=build/fuzz
"$build/fuzz/velmora_fuzz_seeds" "$build/seeds"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0

run_target() {
  local t=$1
  local corpus=$build/corpus/$t findings=$build/findings/$t log=$build/logs/$t.log
  mkdir -p "$corpus" "$findings" "$build/logs"
  local mode=()
  ((workers > 1)) && mode=(-fork="$workers")
  local rc=0
  nice -n 19 "$build/fuzz/fuzz_$t" "${mode[@]}" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$corpus" "$build/seeds/$t" >"$log" 2>&1 || rc=$?
  # The last status line carries the coverage (cov: edges, ft: features) and the run count.
  # Fork mode prints no final stats; its last status line counts every worker's runs.
  local status runs
  # (In fork mode the workers' own lines are in the log too; the parent's read "#N: cov:".)
  local pattern='^#[0-9]+'
  ((workers > 1)) && pattern='^#[0-9]+: cov'
  status=$(grep -aE "$pattern" "$log" | tail -1 || true)
  runs=$(grep -aE 'stat::number_of_executed_units' "$log" | awk '{s += $2} END {print s + 0}' || true)
  [[ ${runs:-0} -gt 0 ]] || runs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$status")
  local found
  found=$(find "$findings" -type f | wc -l || true)
  if ((rc != 0 || found > 0)); then
    echo "fuzz $t: FINDING (exit $rc, $found file(s) in $findings); see $log"
    return 1
  fi
  echo "fuzz $t: ${seconds}s x $workers, runs $runs, $(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' <<<"$status" || echo "no status")"
}

failed=0
pids=()
for t in "${targets[@]}"; do
  run_target "$t" &
  pids+=($!)
  if ((${#pids[@]} >= parallel)); then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
