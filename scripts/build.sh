#!/usr/bin/env bash
# Configures and builds one build tree. Usage: scripts/build.sh BUILD_DIR [cmake options...]
# SLUICE_JOBS caps the compile jobs (default: one per core), for machines shared by several builds.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"; shift
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja "$@" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" --parallel "${SLUICE_JOBS:-$(nproc)}"
