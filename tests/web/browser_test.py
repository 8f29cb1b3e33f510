#!/usr/bin/env python3
"""Plays the browser build in headless Chromium and exits with the game's own exit status.

    python3 tests/web/browser_test.py BUILD_WEB_DIR [--out DIR]

Serves BUILD_WEB_DIR (and this folder's scenarios under scenarios/) on 127.0.0.1, then loads
the page twice in one browser profile:
  1. level1_win.json through the menu to a won level 1, keeping the preferences in the
     browser's storage; the menu and scope screenshots it takes are posted back to DIR;
  2. progress_kept.json in a fresh page: the progress of the first page must be read back.
Each page reports "longshot: exit N" on its console, N the scenario runner's code (0 passed,
1 an expectation failed, 2 a bad scenario, 3 the game stopped). The first code that is not 0
ends the test with that code; a page that reports nothing in time ends it with 4.
"""
import argparse
import http.server
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
PREFS = "/libsdl/web-test-prefs.json"  # inside the page's lasting storage
RUNS = [
    ("level1_win.json", ["web-menu.png", "web-scope.png"]),
    ("progress_kept.json", []),
]
EXIT_LINE = re.compile(r'"longshot: exit ([^"]*)"')
CONSOLE_LINE = re.compile(r":CONSOLE[:(]\d+\)?\] \"(.*)\", source:")
PAGE_SECONDS = 600  # a whole level in real time on a software renderer, with room to spare


def make_handler(build_dir, out_dir):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                          ".wasm": "application/wasm", ".data": "application/octet-stream"}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=build_dir, **kwargs)

        def translate_path(self, path):
            name = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
            if name.startswith("/scenarios/") and "/" not in name[len("/scenarios/"):]:
                return os.path.join(HERE, name[len("/scenarios/"):])
            return super().translate_path(path)

        def do_POST(self):
            name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
            base = os.path.basename(name)
            if not name.startswith("/upload/") or not re.fullmatch(r"[\w.-]+\.png", base):
                self.send_error(403)
                return
            length = int(self.headers.get("Content-Length", "0"))
            with open(os.path.join(out_dir, base), "wb") as file:
                file.write(self.rfile.read(length))
            self.send_response(204)
            self.end_headers()

        def log_message(self, *args):
            pass

    return Handler


def chromium_command(profile, url):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        sys.exit("browser_test: no chromium installed (scripts/setup installs it)")
    return [browser, "--headless", "--no-sandbox", "--no-first-run", "--disable-extensions",
            # WebGL 2 on the CPU: ANGLE over SwiftShader
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--enable-logging=stderr", "--v=0", "--autoplay-policy=no-user-gesture-required",
            "--window-size=1280,720", f"--user-data-dir={profile}", url]


def run_page(profile, url, log):
    """Loads one page; returns the exit code it reported, or 4 when it reported none."""
    browser = subprocess.Popen(chromium_command(profile, url), stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True, errors="replace")
    code = [4]
    def read():
        for line in browser.stderr:
            log.write(line)
            console = CONSOLE_LINE.search(line)
            if console:
                print("  page: " + console.group(1), flush=True)
            found = EXIT_LINE.search(line)
            if found:
                reported = found.group(1)
                code[0] = int(reported) if reported.isdigit() else 3
                return
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    reader.join(PAGE_SECONDS)
    # A polite stop lets the browser write its storage to the profile before the next page.
    browser.send_signal(signal.SIGTERM)
    try:
        browser.wait(30)
    except subprocess.TimeoutExpired:
        browser.kill()
        browser.wait()
    return code[0]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build_dir")
    parser.add_argument("--out", help="where the page's screenshots go (default BUILD/web-test)")
    args = parser.parse_args()
    build_dir = os.path.abspath(args.build_dir)
    out_dir = os.path.abspath(args.out or os.path.join(build_dir, "web-test"))
    os.makedirs(out_dir, exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(build_dir, out_dir))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    code = 0
    with tempfile.TemporaryDirectory(prefix="longshot-chromium-") as profile, \
            open(os.path.join(out_dir, "chromium.log"), "w") as log:
        for scenario, uploads in RUNS:
            query = [("scenario", "scenarios/" + scenario), ("arg", "--prefs"), ("arg", PREFS)]
            query += [("upload", name) for name in uploads]
            url = f"http://127.0.0.1:{port}/index.html?" + urllib.parse.urlencode(query)
            print(f"browser_test: {scenario}", flush=True)
            started = time.monotonic()
            code = run_page(profile, url, log)
            print(f"browser_test: {scenario}: exit {code} after "
                  f"{time.monotonic() - started:.1f} s", flush=True)
            if code != 0:
                break
    server.shutdown()
    if code == 0:
        for name in (name for _, uploads in RUNS for name in uploads):
            if not os.path.isfile(os.path.join(out_dir, name)):
                print(f"browser_test: the page did not send {name}")
                code = 1
    print("browser_test: " + ("passed" if code == 0 else f"failed with {code}") +
          f" (screenshots and chromium.log in {out_dir})")
    sys.exit(code)


if __name__ == "__main__":
    main()
