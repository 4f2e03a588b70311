#!/usr/bin/env bash
# Builds Sluice with its tests and runs every test with CTest.
#   scripts/test.sh             the normal build (build/test)
#   scripts/test.sh --sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)
#   scripts/test.sh --fuzz      short runs of the fuzzers over their seed inputs (build/fuzz, clang)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/build"
if [ "${1:-}" = "--fuzz" ]; then
  build="$("$root/scripts/build_fuzz.sh")"
  export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
  cd "$build"
  exec ctest --output-on-failure --parallel "$(( $(nproc) < 6 ? $(nproc) : 6 ))" --timeout 300 -L fuzz
elif [ "${1:-}" = "--sanitize" ]; then
  build="$root/build/asan"
  "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DSLUICE_SANITIZE=ON -DSLUICE_BENCH=OFF
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
else
  build="$root/build/test"
  "$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
# No display and no sound card are needed: SDL draws offscreen and mixes into the dummy driver.
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
cd "$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
