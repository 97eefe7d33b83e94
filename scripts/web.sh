#!/usr/bin/env bash
# Builds the browser version into build-web/ (the page is build-web/web/) and serves it on
# http://localhost:8000/ with scripts/web_server.py, which sends the precompressed copies of
# the files (PORT=... for another port; HOST=0.0.0.0 to let a phone on the same
# network in). --build-only builds without serving.
set -euo pipefail
cd "$(dirname "$0")/.."

serve=1
for arg in "$@"; do
    case "$arg" in
    --build-only) serve=0 ;;
    *)
        echo "usage: scripts/web.sh [--build-only]" >&2
        exit 2
        ;;
    esac
done

bash scripts/setup.sh
# Debian's emscripten runs its JavaScript tools with node and finds their modules here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
if [ ! -f build-web/CMakeCache.txt ]; then
    emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build-web -j "$(nproc)"

if ((serve)); then
    port=${PORT:-8000}
    host=${HOST:-127.0.0.1}
    echo "Trainspin: http://localhost:$port/ (Ctrl-C stops)"
    exec python3 scripts/web_server.py --port "$port" --bind "$host" --dir build-web/web
fi
