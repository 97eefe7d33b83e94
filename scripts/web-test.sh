#!/usr/bin/env bash
# Builds the browser version and drives it in Debian's headless Chromium (tests/web/), then
# prints its budgets: size of the game, bytes fetched before the start screen, time to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
# Debian's nodejs comes without npm (a package of its own); some node packages bring it along.
if ! command -v npm >/dev/null; then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
# playwright-core from the lockfile; it uses /usr/bin/chromium and downloads no browser.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
cd tests/web
node --test
