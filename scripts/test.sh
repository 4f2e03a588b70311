#!/usr/bin/env bash
# Builds Sluice with its tests and runs every test with CTest.
#   scripts/test.sh             the normal build (build/test)
#   scripts/test.sh --sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer (build/asan)
#   scripts/test.sh --fuzz      short runs of the fuzzers over their seed inputs (build/fuzz, clang)
#   scripts/test.sh --web       the web version (scripts/web.sh) in headless Chromium (tests/web)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/build"
if [ "${1:-}" = "--web" ]; then
  "$root/scripts/web.sh"
  "$root/scripts/install-web-deps.sh"
  # The desktop game and the solver are the tests' reference for layout, looks and solutions;
  # the download probe runs the engine's downloads in the browser.
  host="${SLUICE_WEB_HOST_BUILD:-$root/build/web-host}"
  cmake --build "$host" --parallel "${SLUICE_JOBS:-$(nproc)}" --target sluice sluice-levels
  NODE_PATH="/usr/share/nodejs" cmake --build "$root/build/web" --parallel "${SLUICE_JOBS:-$(nproc)}" \
    --target sluice_download_probe
  cd "$root/tests/web"
  export SLUICE_WEB_HOST_BUILD="$host" SLUICE_WEB_SITE="$root/build/web/site" SLUICE_WEB_PROBE="$root/build/web/probe"
  exec node --test --test-concurrency=1
elif [ "${1:-}" = "--fuzz" ]; then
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
