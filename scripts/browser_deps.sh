#!/bin/sh
# Installs what the browser tests need where it is missing: Debian's chromium, node, and
# the npm package playwright-core in ~/.cache/w16-browser (never in the source tree; the
# package drives the chromium on PATH and downloads no browser of its own).
# Exits non-zero, saying why, when something cannot be had; the tests then skip.
CACHE=${W16_BROWSER_CACHE:-$HOME/.cache/w16-browser}
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
need=""
command -v chromium >/dev/null 2>&1 || need="$need chromium"
command -v node >/dev/null 2>&1 || need="$need nodejs"
command -v npm >/dev/null 2>&1 || need="$need npm"
if [ -n "$need" ]; then
  echo "installing for the browser tests:$need" >&2
  export DEBIAN_FRONTEND=noninteractive
  { $SUDO apt-get update -q && $SUDO apt-get install -y -q --no-install-recommends $need; } >&2 || {
    echo "cannot install$need: the browser tests will be skipped" >&2
    exit 1
  }
fi
if [ ! -f "$CACHE/node_modules/playwright-core/package.json" ]; then
  mkdir -p "$CACHE" || exit 1
  echo "installing playwright-core into $CACHE" >&2
  (cd "$CACHE" && npm install --no-audit --no-fund --silent playwright-core) >&2 || {
    echo "cannot install playwright-core from npm: the browser tests will be skipped" >&2
    exit 1
  }
fi
exit 0
