#!/usr/bin/env bash
# The browser build's test: builds it (tools/web.sh), serves build/web on 127.0.0.1 and plays
# it in headless Chromium (tests/web/play.mjs, puppeteer-core from npm; the browser is
# Debian's chromium, or the one CHROMIUM names). Writes docs/screenshots/web-phone.png and
# web-desktop.png, and the figures to build/web/figures.json.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh web-test
tools/web.sh
command -v npm >/dev/null || { echo "test-web: npm is needed for puppeteer-core" >&2; exit 1; }
(cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 tools/serve_web.py --port "$port" --directory build/web >build/web/serve.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/site/')" 2>/dev/null && break
  sleep 0.1
done
node tests/web/play.mjs --base "http://127.0.0.1:$port/" --shots docs/screenshots \
  --figures build/web/figures.json --site build/web/site
