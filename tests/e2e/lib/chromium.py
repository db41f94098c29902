"""Debian's headless Chromium for the page's test and its benchmark: the page
served on 127.0.0.1 by tools/web/serve.py, and the browser started with the
flags this machine needs (no background networking, a profile of its own),
its sandbox off only when run as root, which it refuses otherwise."""
import os
import subprocess

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))


def serve(web):
    """The server of the web folder and the address it prints."""
    server = subprocess.Popen(["/usr/bin/python3", os.path.join(TOP, "tools", "web", "serve.py"), web],
                              stdout=subprocess.PIPE, text=True)
    return server, server.stdout.readline().strip()


def options(profile):
    """Chromium's options: headless, 1600 x 1000, the profile folder given."""
    o = webdriver.ChromeOptions()
    o.binary_location = "/usr/bin/chromium"
    for flag in ("--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=1600,1000", "--user-data-dir=" + profile):
        o.add_argument(flag)
    if os.geteuid() == 0:
        o.add_argument("--no-sandbox")
    return o


def start(o):
    """The browser with those options, driven through Debian's chromedriver."""
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=o)
