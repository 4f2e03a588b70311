#!/usr/bin/env bash
# Installs what the web version needs beyond the desktop build's packages: Debian's Emscripten
# (the compiler), its Chromium (the browser tests' browser), dpkg-dev (to unpack the library
# sources), the font tools (to cut the shipped fonts down) and Node.js, then the browser tests'
# Node modules from tests/web/package-lock.json.
# Only what is missing is installed, so a second run costs a fraction of a second.
#   --no-node-modules   the packages only
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

packages=(emscripten chromium dpkg-dev python3-fonttools)
command -v node >/dev/null 2>&1 || packages+=(nodejs)
command -v npm >/dev/null 2>&1 || packages+=(npm)
"$root/scripts/install-deps.sh" "${packages[@]}"

[ "${1:-}" = "--no-node-modules" ] && exit 0
# The modules are installed again only when the lock file changed since they were.
tests="$root/tests/web"
stamp="$tests/node_modules/.sluice-lock"
if ! cmp -s "$tests/package-lock.json" "$stamp" 2>/dev/null; then
  (cd "$tests" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$tests/package-lock.json" "$stamp"
fi
