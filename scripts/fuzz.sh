#!/usr/bin/env bash
# Long fuzzing runs: builds build/fuzz and runs every fuzzer (or the named ones) for SECONDS
# each, FUZZ_JOBS at a time (default 6). Inputs that add coverage collect in
# build/fuzz/fuzz/long/<name>/corpus and are reused by the next run; an input that fails is left
# in build/fuzz/fuzz/long/<name>/artifacts and the script ends non-zero.
#   scripts/fuzz.sh [SECONDS [NAME...]]     e.g. scripts/fuzz.sh 600, scripts/fuzz.sh 60 layout
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
[ $# -gt 0 ] && shift
jobs="${FUZZ_JOBS:-6}"
build="$("$root/scripts/build_fuzz.sh")"
long="$build/fuzz/long"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp"

run_one() {  # name program corpus dictionary
  local work="$long/$1"
  mkdir -p "$work/corpus" "$work/artifacts"
  if "$2" -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -dict="$4" -artifact_prefix="$work/artifacts/" "$work/corpus" "$3" > "$work/log.txt" 2>&1; then
    echo "$1: ok, $(grep -o 'number_of_executed_units: *[0-9]*' "$work/log.txt" | grep -o '[0-9]*$') inputs"
  else
    echo "$1: FAILED, see $work/log.txt and $work/artifacts/"
    return 1
  fi
}

pids=()
while read -r name program corpus dictionary; do
  [ -n "$name" ] || continue
  if [ $# -gt 0 ] && [[ " $* " != *" $name "* ]]; then continue; fi
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" "$program" "$corpus" "$dictionary" &
  pids+=($!)
done < "$build/fuzz/fuzzers.txt"

status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done
exit $status
