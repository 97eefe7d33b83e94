#!/usr/bin/env bash
# Builds the browser version and drives it in the three browser engines (tests/web/: Debian's
# Chromium, Firefox ESR and WebKitGTK's MiniBrowser, the last two on a virtual X display for
# WebGL), then prints its budgets: the game's size, and on a throttled phone the bytes fetched
# before the start screen and the time to it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web.sh --build-only
# Debian's nodejs comes without npm (a package of its own); some node packages bring it along.
if ! command -v npm >/dev/null; then
    as_root=()
    if [ "$(id -u)" -ne 0 ]; then as_root=(sudo); fi
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends npm
fi
# The drivers from the lockfile (playwright-core, puppeteer-core, selenium-webdriver); they use
# the browsers of Debian's packages and download none.
export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 PUPPETEER_SKIP_DOWNLOAD=1
if [ ! -d tests/web/node_modules/selenium-webdriver ] || [ ! -d tests/web/node_modules/puppeteer-core ] ||
    [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
cd tests/web
if [ -n "${DISPLAY:-}" ]; then
    node --test
else
    xvfb-run -a -s "-screen 0 1280x1024x24" node --test
fi
