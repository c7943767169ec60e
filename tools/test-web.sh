#!/usr/bin/env bash
# The browser build's test: builds it (tools/web.sh), serves build/web on 127.0.0.1 and plays
# it in headless Chromium (tests/web/play.mjs, puppeteer-core from npm; the browser is
# Debian's chromium, or the one CHROMIUM names), with the maker's notice server
# (tools/notification_server, from the desktop build; built when missing) answering the
# page's fetch. Writes docs/screenshots/web-*.png, and the figures to build/web/figures.json.
#
# Exit status 3: something outside the game could not be had (the build tools or Chromium
# not installable, the Debian source packages or puppeteer-core not fetchable); the reason
# is printed. Any other failure is the build's or the game's.
set -euo pipefail
cd "$(dirname "$0")/.."
outside() { echo "test-web: $*" >&2; exit 3; }
tools/setup.sh web-test || outside "Chromium and the build tools could not be installed (tools/setup.sh web-test)"
tools/web.sh
command -v npm >/dev/null || outside "npm is needed for puppeteer-core"
fetched=""
for try in 1 2 3; do
  if (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent); then
    fetched=yes
    break
  fi
  [ "$try" -lt 3 ] && sleep $((try * 10))
done
[ -n "$fetched" ] || outside "puppeteer-core could not be installed from npm (npm ci in tests/web)"

notices_server=build/release/notification_server
if [ ! -x "$notices_server" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target notification_server -j "${VALOMIR_WEB_JOBS:-4}"
fi

port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
scratch=$(mktemp -d)
server="" notices=""
trap 'kill $server $notices 2>/dev/null || true; rm -rf "$scratch"' EXIT
# The notice server lets the game's page (this origin) read its answers; no notice at first.
echo '{"notices": []}' >"$scratch/notices.json"
"$notices_server" --notices "$scratch/notices.json" --port 0 --port-file "$scratch/port" \
  --allow-origin "http://127.0.0.1:$port" >/dev/null 2>build/web/notices.log &
notices=$!
for _ in $(seq 50); do [ -s "$scratch/port" ] && break; sleep 0.1; done
[ -s "$scratch/port" ] || { echo "test-web: the notice server did not start" >&2; exit 1; }
python3 tools/serve_web.py --port "$port" --directory build/web \
  --notices "http://127.0.0.1:$(cat "$scratch/port")" >build/web/serve.log 2>&1 &
server=$!
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/site/')" 2>/dev/null && break
  sleep 0.1
done
node tests/web/play.mjs --base "http://127.0.0.1:$port/" --shots docs/screenshots \
  --figures build/web/figures.json --site build/web/site --notices "$scratch/notices.json"
