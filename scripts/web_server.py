#!/usr/bin/env python3
"""Serves the browser build's page folder, sending a file's precompressed copy (FILE.br or
FILE.gz beside it) with its Content-Encoding where the browser accepts that encoding.

    python3 scripts/web_server.py [--port N] [--bind ADDRESS] [--dir FOLDER]

Port 0 takes a free port; the first line printed names the port ("serving on port N").
"""
import argparse
import http.server
import os
import sys

# The encodings tried, best first, and the suffix of their files.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (those given q=0 are refused)."""
    allowed = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        name = name.strip().lower()
        q = 1.0
        for p in params.split(";"):
            key, _, value = p.strip().partition("=")
            if key == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if name and q > 0:
            allowed.add(name)
    return allowed


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".webp": "image/webp",
        ".ogg": "audio/ogg",
        ".js": "text/javascript",
        ".json": "application/json",
        ".svg": "image/svg+xml",
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            index = os.path.join(path, "index.html")
            if not self.path.split("?", 1)[0].endswith("/") or not os.path.isfile(index):
                return super().send_head()
            path = index
        if not os.path.isfile(path):
            return super().send_head()
        allowed = accepted(self.headers.get("Accept-Encoding"))
        for encoding, suffix in ENCODINGS:
            packed = path + suffix
            if encoding in allowed and os.path.isfile(packed):
                try:
                    f = open(packed, "rb")
                except OSError:
                    break
                st = os.fstat(f.fileno())
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", encoding)
                self.send_header("Content-Length", str(st.st_size))
                self.send_header("Last-Modified", self.date_time_string(int(os.stat(path).st_mtime)))
                self.send_header("Vary", "Accept-Encoding")
                self.end_headers()
                return f
        return super().send_head()

    def end_headers(self):
        # A file sent as it is still varies with the request's encodings.
        if not any(line.lower().startswith(b"vary:") for line in self._headers_buffer):
            self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        if os.environ.get("TRAINSPIN_SERVER_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description="Serves the browser build.")
    parser.add_argument("--port", type=int, default=8000)
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--dir", default=os.getcwd())
    args = parser.parse_args()
    folder = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print(f"web_server: no index.html in {folder}; build the page first (scripts/web.sh)", file=sys.stderr)
        return 2

    def handler(*a, **kw):
        return Handler(*a, directory=folder, **kw)

    with http.server.ThreadingHTTPServer((args.bind, args.port), handler) as server:
        print(f"serving on port {server.server_address[1]}", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
