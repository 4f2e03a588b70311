#!/usr/bin/env bash
# Configures and builds the libFuzzer build (build/fuzz): clang, the whole tree instrumented and
# under AddressSanitizer and UndefinedBehaviorSanitizer, the fuzzers of fuzz/ and their CTest
# entries; no unit tests or benchmarks. Prints the build folder.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SLUICE_FUZZ_BUILD:-$root/build/fuzz}"  # SLUICE_FUZZ_BUILD picks another folder
mkdir -p "$root/build"
"$root/scripts/build.sh" "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSLUICE_FUZZ=ON -DSLUICE_TESTS=OFF -DSLUICE_BENCH=OFF >&2
echo "$build"
