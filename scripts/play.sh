#!/usr/bin/env bash
# Builds Sluice and starts it in a window. Any flags are passed on to the game
# (for example: scripts/play.sh --screen 768x1024).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mkdir -p "$root/build"
"$root/scripts/build.sh" "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DSLUICE_TESTS=OFF -DSLUICE_BENCH=OFF
exec "$root/build/release/sluice" "$@"
