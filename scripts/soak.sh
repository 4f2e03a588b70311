#!/usr/bin/env bash
# The long soak: the real program, headless, from the main menu through all 5 stages and their
# 100 levels with random touches, popups, suspends, replays and screen changes in between, for at
# least 20 minutes of virtual time, under AddressSanitizer with leak detection. Prints the live
# heap and resident memory at the main menu before and after each stage.
#   scripts/soak.sh [BUILD_DIR]   default: build/asan, the sanitizer build of scripts/test.sh
# SLUICE_SOAK_STAGES, SLUICE_SOAK_MINUTES and SLUICE_SOAK_SEED change the session; with
# SLUICE_SOAK_SCRIPT=FILE the generated script is kept there, to replay by hand.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/asan}"
mkdir -p "$(dirname "$build")"
"$root/scripts/build.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DSLUICE_SANITIZE=ON -DSLUICE_BENCH=OFF
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
export SLUICE_SOAK_STAGES="${SLUICE_SOAK_STAGES:-5}" SLUICE_SOAK_MINUTES="${SLUICE_SOAK_MINUTES:-20}"
exec "$build/tests/game_tests" --gtest_filter='SoakE2E.*'
