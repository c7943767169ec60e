#!/usr/bin/env python3
"""A static server for the browser build: the right MIME types (wasm, the manifest, the
packed data), no caching by the browser's HTTP cache (the service worker keeps the files),
and the loopback interface only.

--notices URL points the game at a notice service (tools/notification_server, started
with --allow-origin for this server's address): every notices.json the game asks for is
answered with URL/notices and URL/picture, in place of a file on disk."""
import argparse
import functools
import http.server
import json

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".html": "text/html; charset=utf-8",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".json": "application/json",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    notices = ""  # the notice service's address, when one is given

    def do_GET(self):
        if self.notices and self.path.split("?", 1)[0].endswith("/notices.json"):
            body = json.dumps({"pathNotification": self.notices + "/notices",
                               "URL_IMAGE": self.notices + "/picture?export=view&id="}).encode()
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)
            return
        super().do_GET()

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("X-Content-Type-Options", "nosniff")
        super().end_headers()

    def log_message(self, format, *args):  # one short line per request
        print("serve-web:", format % args, flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8088)
    parser.add_argument("--directory", default="build/web/site")
    parser.add_argument("--notices", default="", help="base address of the notice service")
    args = parser.parse_args()
    if args.notices and not args.notices.startswith(("http://", "https://")):
        parser.error("--notices takes an http or https address")
    Handler.notices = args.notices.rstrip("/")
    handler = functools.partial(Handler, directory=args.directory)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"serve-web: http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
        server.serve_forever()


if __name__ == "__main__":
    main()
