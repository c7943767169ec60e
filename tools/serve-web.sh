#!/usr/bin/env bash
# Serves the browser build (build/web/site, made by tools/web.sh) on 127.0.0.1 only.
#   tools/serve-web.sh [PORT]     default 8088; open http://127.0.0.1:PORT/
#   VALOMIR_WEB_NOTICES=URL       the notice service the game asks (its notices.json names
#                                 URL/notices); the service must allow this page's origin
#                                 (tools/notification_server --allow-origin http://127.0.0.1:PORT)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-8088}
site=${VALOMIR_WEB_SITE:-build/web/site}
[ -f "$site/game.wasm" ] || { echo "serve-web: no build in $site; run tools/web.sh first" >&2; exit 1; }
exec python3 tools/serve_web.py --port "$port" --directory "$site" ${VALOMIR_WEB_NOTICES:+--notices "$VALOMIR_WEB_NOTICES"}
