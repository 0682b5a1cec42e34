#!/usr/bin/env python3
"""Serves the web bundle for playing in a browser: on this machine only unless --lan is given."""
import argparse
import functools
import http.server
import socket
import sys
from pathlib import Path


class BundleHandler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly while it downloads only when it comes as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".webmanifest": "application/manifest+json",
        ".html": "text/html; charset=utf-8",
        ".png": "image/png",
    }

    def end_headers(self):
        # Every load asks whether the file changed, so a rebuilt bundle is what the next reload plays.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        pass  # a page load is a dozen requests; the address printed at start is what matters


def lan_address():
    """This machine's address on its local network, as a phone on the same network reaches it."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        try:
            probe.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the outgoing interface
            return probe.getsockname()[0]
        except OSError:
            return None


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder", type=Path, help="the bundle folder (index.html, lamplight.js, ...)")
    parser.add_argument("--port", type=int, default=8080, help="port to listen on (default 8080)")
    parser.add_argument("--lan", action="store_true",
                        help="listen on every network interface, so a phone on the same network can play")
    options = parser.parse_args()
    if not (options.folder / "index.html").is_file():
        sys.exit(f"serve_web: no index.html in {options.folder}: build the bundle first")
    if not 0 < options.port < 65536:
        sys.exit(f"serve_web: {options.port} is not a port number (1 to 65535)")
    host = "0.0.0.0" if options.lan else "127.0.0.1"
    handler = functools.partial(BundleHandler, directory=str(options.folder))
    try:
        server = http.server.ThreadingHTTPServer((host, options.port), handler)
    except OSError as error:
        sys.exit(f"serve_web: cannot listen on {host}:{options.port}: {error.strerror}; "
                 "another server may hold the port (choose another with --port)")
    print(f"Lamplight is served at http://127.0.0.1:{options.port}/ (Ctrl+C stops it)", flush=True)
    if options.lan:
        address = lan_address()
        if address:
            print(f"On a phone on the same network, open http://{address}:{options.port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
