#!/usr/bin/python3
"""Serves the page's folder as a static host should: gzip for the browsers that accept it
(the .wasm shrinks to about a third), the right types, and revalidation on every load so that
a new build is never mixed with an old one. Usage: serve.py FOLDER PORT [ADDRESS]"""
import gzip
import http.server
import os
import sys

COMPRESSED = (".wasm", ".js", ".html", ".css")


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".js": "text/javascript", ".css": "text/css"})
    packed = {}  # path to (modification time, gzipped bytes)

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        # Cross-origin isolated, so that the atlas (explore.html) may run on threads; every file
        # here is the page's own, so nothing is kept out.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        accepts = "gzip" in self.headers.get("Accept-Encoding", "")
        if not accepts or not path.endswith(COMPRESSED) or not os.path.isfile(path):
            return super().send_head()
        body = self.gzipped(path)
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        return _Bytes(body)

    def gzipped(self, path):
        stamp = os.stat(path).st_mtime_ns
        known = self.packed.get(path)
        if not known or known[0] != stamp:
            with open(path, "rb") as source:
                known = (stamp, gzip.compress(source.read(), 9))
            self.packed[path] = known
        return known[1]


class _Bytes:
    """The file object that SimpleHTTPRequestHandler copies to the client and closes."""

    def __init__(self, data):
        self.data = data

    def read(self, *args):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def serve(folder, port, address="127.0.0.1"):
    handler = lambda *args, **kwargs: PageHandler(*args, directory=folder, **kwargs)  # noqa: E731
    return http.server.ThreadingHTTPServer((address, port), handler)


if __name__ == "__main__":
    sys.dont_write_bytecode = True
    server = serve(sys.argv[1], int(sys.argv[2]), *(sys.argv[3:4]))
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
