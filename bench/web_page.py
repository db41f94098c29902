#!/usr/bin/python3
"""Figures of the course's page (make web) in Debian's headless Chromium:

  - the bytes a first visit transfers, gzip-compressed as a server sends them;
  - the time from navigation to the first complete frame of the start window;
  - the tab's CPU (main-thread task time) while the course waits for a key,
    without and with a blinking cursor, and the cost of one full redraw;
  - how late the course's Delay wakes (the sounds lesson's Faucet: each tone
    change against its time on the program's clock).

Usage: web_page.py <web folder> [loads]
"""
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

WEB = os.path.abspath(sys.argv[1])
LOADS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
TOP = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
sys.path.insert(0, os.path.join(TOP, "tests", "e2e", "lib"))
import chromium  # noqa: E402
# What a first visit fetches (ECHOLAB.PAS only when asked for).
FIRST_VISIT = ["index.html", "sound.js", "page.js", "nimbo.js", "nimbo.wasm", "NIMBO.HLP"]


def key(d, code, key_name, mods=0):
    for kind in ("rawKeyDown", "keyUp"):
        d.execute_cdp_cmd("Input.dispatchKeyEvent",
                          {"type": kind, "code": code, "key": key_name, "modifiers": mods})
    time.sleep(0.05)


def screen(d):
    b = d.execute_script("return window.Module && Module._nimbo_cells ? Module.page.screenBytes() : null")
    return bytes(b[0::2]).decode("cp866") if b else ""


def wait_for(d, text, timeout=10):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        if text in screen(d):
            return
        time.sleep(0.02)
    raise SystemExit(f"'{text}' did not show")


def task_seconds(d):
    metrics = d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
    return next(m["value"] for m in metrics if m["name"] == "TaskDuration")


def idle(d, seconds=5):
    renders = d.execute_script("return Module._nimbo_renders()")
    before = task_seconds(d)
    time.sleep(seconds)
    return task_seconds(d) - before, d.execute_script("return Module._nimbo_renders()") - renders


def main():
    total = 0
    for name in FIRST_VISIT:
        with open(os.path.join(WEB, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 6))
        total += packed
        print(f"{name:12s} {len(data):8d} bytes, gzip {packed:8d}")
    print(f"first visit: {total} bytes gzip ({total / 1e6:.2f} MB)")

    server, url = chromium.serve(WEB)
    profile = tempfile.mkdtemp(prefix="nimbo-bench-")
    d = chromium.start(chromium.options(profile))
    try:
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        frames = []
        for _ in range(LOADS):
            d.get(url)
            wait_for(d, "Вельмира")
            frames.append(d.execute_script("return Module.page.firstFrameMs()"))
        print(f"first frame of the start window: median {statistics.median(frames):.0f} ms, "
              f"min {min(frames):.0f}, max {max(frames):.0f} ms (cache off, {LOADS} loads)")

        d.execute_cdp_cmd("Performance.enable", {})
        task, renders = idle(d)
        print(f"waiting at the start window: {task * 1000:.1f} ms of tasks in 5 s, {renders} redraws")
        # The integers lesson reading X: the cursor blinks in the I/O window.
        key(d, "Escape", "Escape")
        key(d, "Enter", "Enter")
        key(d, "Enter", "Enter")
        wait_for(d, "старт   примера")
        key(d, "Space", " ")
        key(d, "Enter", "Enter")
        wait_for(d, "Люб.Кл.-Счит. значен.")
        d.execute_script("""
            const page = Module.page, wait = page.waitKey, draw = page.draw;
            window.wakes = []; window.draws = []; let woke = null, drew = false;
            page.waitKey = (until) => {
              if (woke !== null && drew) wakes.push(performance.now() - woke);
              drew = false;
              return wait(until).then(() => { woke = performance.now(); });
            };
            page.draw = (...picture) => {
              const t = performance.now(); draw(...picture); draws.push(performance.now() - t); drew = true;
            };""")
        task, renders = idle(d)
        # performance.now() counts in steps of 0.1 ms here: means, not medians.
        wakes = d.execute_script("return wakes")
        draws = d.execute_script("return draws")
        if wakes and draws:
            wake, put = statistics.mean(wakes), statistics.mean(draws)
            print(f"a blink's wake-up: mean {wake:.3f} ms from the key wait's end to the next, of which "
                  f"{put:.3f} ms putImageData and {wake - put:.3f} ms the course's WebAssembly (taking up "
                  f"its stack, rendering the frame, putting the stack aside)")
        print(f"waiting with a blinking cursor: {task * 1000:.1f} ms of tasks in 5 s, {renders} redraws, "
              f"{task * 1000 / max(renders, 1):.2f} ms a redraw (render, canvas, wake-up)")
        key(d, "Escape", "Escape")
        key(d, "F10", "F10")
        key(d, "Escape", "Escape")

        # Faucet: Экраны и Звуки -> Звуки -> "Капля из кр.".
        wait_for(d, "Изменение выбора")
        key(d, "ArrowDown", "ArrowDown")
        key(d, "Enter", "Enter")
        wait_for(d, "│ Окна ")
        key(d, "ArrowDown", "ArrowDown")
        key(d, "Enter", "Enter")
        wait_for(d, "старт   примера")
        key(d, "Space", " ")
        wait_for(d, "Капля из кр.")
        d.execute_script("Module.page.toneLog.length = 0")
        key(d, "Enter", "Enter")
        time.sleep(5.5)
        key(d, "Escape", "Escape")
        late = d.execute_script("return Module.page.toneLog.map(e => e.posted - e.at)")
        late.sort()
        print(f"Delay's wake-ups ({len(late)} tone changes of Faucet): median "
              f"{statistics.median(late):.3f} ms late, 90 % within {late[int(len(late) * 0.9)]:.3f} ms, "
              f"max {late[-1]:.3f} ms")
    finally:
        d.quit()
        server.kill()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
