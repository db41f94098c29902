#!/usr/bin/python3
"""The course's page in Debian's Chromium (headless), driven through
chromedriver: the start window's picture on the canvas is the font's glyphs
in VGA colours at the largest whole scale; F1 opens help (kept from the
browser), Esc closes it, Enter Enter starts the first lesson, a statement
changes the data window and Backspace takes it back, F10 returns; the tab
does nothing while the course waits for a key; F2 in help gives a UTF-8
download of the help text; a saved mode and the learner's progress are
there after a reload and in a new tab; the sounds lesson's Faucet is scheduled as four 12 ms tones from 200 Hz
by 80 Hz and a second's silence, and Esc ends it within one cycle; Alt on the
key of X in the Russian layout ends the course, the page says so and a key
starts it again, and "Стоп" ends it too; a touch screen gets on-screen keys;
?aspect and ?sound=off; nothing is written to the browser's console as an
error; and the page speaks plainly of a browser without WebAssembly, a help
file that did not load and storage refused.

Usage: web_browser.py <web folder>   (exits 77, skipped, when it is not built)
"""
import base64
import os
import shutil
import sys
import tempfile
import time

WEB = os.path.abspath(sys.argv[1]) if len(sys.argv) > 1 else ""
FONT = "/usr/share/console-cyrillic/866_8x16.psf"
VGA = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]
# CDP modifier bits.
ALT, CTRL, SHIFT = 1, 2, 8

if not os.path.isfile(os.path.join(WEB, "index.html")):
    print(f"no web folder at {WEB!r}: make web builds it")
    sys.exit(77)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import chromium  # noqa: E402

failures = []


def fail(what):
    raise AssertionError(what)


class Page:
    def __init__(self, driver, url):
        self.d = driver
        self.url = url

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def key(self, code, key, mods=0):
        for kind in ("rawKeyDown", "keyUp"):
            self.d.execute_cdp_cmd("Input.dispatchKeyEvent",
                                   {"type": kind, "code": code, "key": key, "modifiers": mods})

    def keys(self, *names):
        named = {"Esc": ("Escape", "Escape"), "Enter": ("Enter", "Enter"),
                 "Up": ("ArrowUp", "ArrowUp"), "Down": ("ArrowDown", "ArrowDown"),
                 "F1": ("F1", "F1"), "F2": ("F2", "F2"), "F10": ("F10", "F10"),
                 "Space": ("Space", " "), "Backspace": ("Backspace", "Backspace")}
        for name in names:
            if name in named:
                self.key(*named[name])
            elif name.isdigit() and len(name) == 1:
                self.key("Digit" + name, name)
            else:
                fail(f"no key {name}")
            time.sleep(0.03)

    def type(self, text):
        for ch in text:
            code = "Key" + ch.upper() if ch.isalpha() else ("Period" if ch == "." else "Digit" + ch)
            self.key(code, ch, SHIFT if ch.isupper() else 0)
            time.sleep(0.03)

    def cells(self):
        return self.js("return window.Module && Module.page && Module._nimbo_cells ? Module.page.screenBytes() : null")

    def screen(self):
        b = self.cells()
        return bytes(b[0::2]).decode("cp866") if b else ""

    def row(self, n):
        return self.screen()[(n - 1) * 80:n * 80]

    def wait(self, test, what, timeout=10):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if test():
                return
            time.sleep(0.05)
        fail(what + f" (page {self.js('return window.Module && Module.page ? Module.page.state() : null')}: {self.note()!r})\n" + "\n".join(self.screen()[r * 80:(r + 1) * 80] for r in range(25)))

    def wait_for(self, text, what, timeout=10):
        self.wait(lambda: text in self.screen(), what, timeout)

    def wait_gone(self, text, what, timeout=10):
        self.wait(lambda: text not in self.screen(), what, timeout)

    def load(self):
        self.d.get(self.url)
        self.wait_for("Вельмира", "no start window")

    def note(self):
        return self.js("return document.getElementById('note').textContent")

    def canvas_rgba(self):
        data = self.js("""
            const d = document.getElementById('screen').getContext('2d')
                .getImageData(0, 0, 720, 400).data;
            let s = '';
            for (let i = 0; i < d.length; i += 0x8000)
              s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
            return btoa(s);""")
        return base64.b64decode(data)


def expected_picture(cells):
    """The 720 x 400 picture of the cells as RGB triples, drawn with the
    font file: the glyph, the ninth column blank but for C0h..DFh, which
    repeat the eighth, in the VGA colours (no cursor, no blink shown)."""
    with open(FONT, "rb") as f:
        font = f.read()[4:4 + 256 * 16]
    pixels = bytearray(720 * 400 * 3)
    for r in range(25):
        for c in range(80):
            ch, attr = cells[(r * 80 + c) * 2], cells[(r * 80 + c) * 2 + 1]
            fg, bg = VGA[attr & 15].to_bytes(3, "big"), VGA[(attr >> 4) & 7].to_bytes(3, "big")
            for y in range(16):
                bits = font[ch * 16 + y]
                for x in range(9):
                    on = bits & (0x80 >> x) if x < 8 else (0xC0 <= ch <= 0xDF and bits & 1)
                    at = ((r * 16 + y) * 720 + c * 9 + x) * 3
                    pixels[at:at + 3] = fg if on else bg
    return pixels


def check_picture(page):
    cells = page.cells()
    rgba = page.canvas_rgba()
    want = expected_picture(cells)
    wrong = [i for i in range(720 * 400) if rgba[i * 4:i * 4 + 3] != want[i * 3:i * 3 + 3]]
    if wrong:
        i = wrong[0]
        fail(f"{len(wrong)} pixels of the canvas differ from the font's glyphs, the first at "
             f"({i % 720}, {i // 720}): {rgba[i * 4:i * 4 + 3].hex()} for {want[i * 3:i * 3 + 3].hex()}")
    # The start window's blue around its title (row 10, column 22).
    at = ((9 * 16 + 8) * 720 + 21 * 9 + 4) * 4
    if rgba[at:at + 3].hex() != "0000aa":
        fail(f"the start window is {rgba[at:at + 3].hex()}, not VGA blue")
    # The largest whole scale that fits the page, centred on black.
    place = page.js("""const c = document.getElementById('screen'), a = document.getElementById('area');
        return [c.offsetLeft, c.offsetTop, c.offsetWidth, c.offsetHeight, a.clientWidth, a.clientHeight,
                getComputedStyle(c).imageRendering];""")
    left, top, width, height, area_w, area_h, rendering = place
    scale = max(1, min(area_w // 720, area_h // 400))
    if (width, height) != (720 * scale, 400 * scale):
        fail(f"the picture is {width} x {height} in {area_w} x {area_h}, not at scale {scale}")
    if abs(left - (area_w - width) // 2) > 1 or abs(top - (area_h - height) // 2) > 1:
        fail(f"the picture at ({left}, {top}) is not centred in {area_w} x {area_h}")
    if rendering != "pixelated":
        fail(f"the picture is drawn {rendering}, not pixelated")


def watch_defaults(page):
    page.js("""window.seenKeys = [];
        window.addEventListener('keydown', (e) => setTimeout(() =>
            seenKeys.push([e.code, e.key, e.altKey, e.defaultPrevented])), true);""")


def idle_task_seconds(page, seconds):
    page.d.execute_cdp_cmd("Performance.enable", {})
    def task():
        metrics = page.d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
        return next(m["value"] for m in metrics if m["name"] == "TaskDuration")
    before = task()
    time.sleep(seconds)
    return task() - before


def run(page, downloads):
    # ---- The start window, and the word about the sound. ----
    page.load()
    if "первом нажатии клавиши" not in page.note():
        fail(f"the page does not say that the sound starts with the first key: {page.note()!r}")
    check_picture(page)
    watch_defaults(page)

    # ---- Help and a lesson. ----
    page.keys("Esc")
    page.wait_gone("Вельмира", "Esc did not close the start window")
    page.keys("F1")
    page.wait_for("Подсказка", "F1 did not open the course's help")
    page.keys("Esc")
    page.wait_gone("Подсказка", "Esc did not close help")
    # Not the browser's: F1, Backspace and Alt with a letter are kept from it;
    # its reload key stays its own (an event made by the page, which the
    # browser does not act on).
    page.js("window.dispatchEvent(new KeyboardEvent('keydown', {code: 'F5', key: 'F5'}))")
    time.sleep(0.1)
    seen = {k[0]: k[3] for k in page.js("return seenKeys")}
    if seen.get("F1") is not True or seen.get("Escape") is not True:
        fail(f"F1 or Esc reached the browser: {seen}")
    if seen.get("F5") is not False:
        fail(f"the page took the browser's reload key: {seen}")

    page.keys("Enter", "Enter")
    page.wait_for("старт   примера", "Enter Enter did not start the first lesson")
    page.keys("Space")
    page.wait_gone("старт   примера", "a key did not close the start prompt")
    # Esc does not count as the learner's gesture for the browser; Enter does.
    page.wait(lambda: not page.note(), "the word about the sound stays after the first keys")
    before = page.row(21)
    page.keys("Enter")
    page.wait_for("Люб.Кл.-Счит. значен.", "Readln(X) does not read")
    page.keys("3", "0", "0", "Enter")
    page.wait(lambda: "     300" in page.row(21), "Readln(X) 300 did not change the data window")
    # The changed row blinks for a while; Backspace takes the step back.
    time.sleep(1.3)
    page.keys("Backspace")
    page.wait(lambda: page.row(21) == before, "Backspace did not take the statement back")
    if not next((k[3] for k in page.js("return seenKeys") if k[0] == "Backspace"), False):
        fail("Backspace reached the browser")
    page.keys("F10")
    page.wait_for("Изменение выбора", "F10 did not return to the menus")
    page.keys("Esc")
    page.wait_gone("Типир.файлы", "Esc did not close the elements submenu")

    # ---- Nothing runs while the course waits for a key. ----
    idle = idle_task_seconds(page, 5)
    print(f"idle: {idle * 1000:.1f} ms of tasks in 5 s at the main menu")
    if idle > 0.25:
        fail(f"the page ran {idle:.3f} s of tasks in 5 s while waiting for a key")

    # ---- F2 in help: a download of the help text in UTF-8. ----
    page.keys("F1")
    page.wait_for("Запись в файл", "no help key bar")
    first_line = page.row(2)[2:79].rstrip()
    page.keys("F2")
    page.wait_for("Куда записать:", "F2 did not ask for a name")
    page.type("Help.txt")
    page.keys("Enter")
    page.wait_gone("Куда записать:", "Enter did not take the name")
    page.keys("Esc")
    page.wait_gone("Запись в файл", "Esc did not close help")
    page.wait(lambda: page.js("return Module.page.downloads.length") == 1, "F2 offered no download")
    name, text = page.js("const d = Module.page.downloads[0]; return [d.name, d.text]")
    if name != "Help.txt" or text.split("\n")[0] != first_line:
        fail(f"the download is {name!r} starting {text[:80]!r}, want Help.txt starting {first_line!r}")
    path = os.path.join(downloads, "Help.txt")
    page.wait(lambda: os.path.isfile(path) and os.path.getsize(path) > 0,
              "the download did not arrive in the download folder")
    with open(path, "rb") as f:
        saved = f.read().decode("utf-8")  # UTF-8, or this raises
    if saved != text or "\r" in saved or not saved.endswith("\n"):
        fail("the downloaded file is not the help text in lines ended by line feeds")

    # ---- A saved mode: Режимы -> "Шест./Дв. значения" on, "Сохр.режимов". ----
    page.keys("Up", "Up", "Enter")
    page.wait_for("Сохр.режимов", "the modes menu did not open")
    page.keys("Down", "Down", "Enter")
    page.wait_for("│ Шест./Дв. значения Показ │", "the hex/binary display did not switch on")
    page.keys("Down", "Enter")
    page.wait(lambda: page.js("return localStorage.getItem('nimbo.settings')"),
              "the save kept nothing in the browser's storage")
    page.keys("Esc")
    page.wait_gone("Сохр.режимов", "Esc did not close the modes menu")

    # ---- The sounds lesson's Faucet, as the page schedules it. From
    # "Режимы " up to "Экраны и Звуки". ----
    page.keys("Up", "Up", "Enter")
    page.wait_for("│ Окна ", "the screens and sounds submenu did not open")
    page.keys("Down", "Enter")
    page.wait_for("старт   примера", "no start prompt in the sounds lesson")
    page.keys("Space")
    page.wait_for("Капля из кр.", "no sounds menu")
    page.js("Module.page.toneLog.length = 0")
    page.keys("Enter")
    page.wait_for("program Faucet;", "no Faucet program text")
    time.sleep(3.2)
    esc_at = page.js("return performance.now()")
    page.keys("Esc")
    time.sleep(2.5)
    log = page.js("return Module.page.toneLog.map(e => [e.at, e.hz, e.time, e.posted])")
    audio = page.js("const a = Module.page.audio; return a.context ? [a.context.state, a.context.sampleRate] : null")
    cycle = check_faucet(log, esc_at, audio)
    check_played(page, cycle)
    page.keys("F10")
    page.wait_for("Глав.Меню", "F10 did not leave the sounds lesson")

    # ---- Alt on the key of X in the Russian layout ends the course. ----
    page.key("KeyX", "ч", ALT)
    page.wait(lambda: page.js("return Module.page.state()") == "ended", "Alt-X did not end the course")
    if "Курс окончен" not in page.note():
        fail(f"the page does not say that the course has ended: {page.note()!r}")
    page.key("Space", " ")
    page.wait_for("Вельмира", "a key did not start the course again")

    # ---- The saved mode after the reload, and in a new tab. ----
    for where in ("after a reload", "in a new tab"):
        if where == "in a new tab":
            page.d.switch_to.new_window("tab")
            page.load()
        # The learner's progress is kept too: past the start window the
        # menus open on the last lesson chosen, the sounds lesson, its item
        # highlighted in the screens and sounds submenu.
        page.keys("Space")
        page.wait_gone("Вельмира", "a key did not close the start window")
        page.wait_for("│ Окна ", f"the menus did not open on the last lesson chosen {where}")
        if attribute_of(page, "Звуки") == attribute_of(page, "Цвета"):
            fail(f"the sounds lesson's item is not highlighted {where}")
        if "last lesson=20 " not in (page.js("return localStorage.getItem('nimbo.progress')") or ""):
            fail(f"the browser's storage does not keep the last lesson {where}")
        # Esc leaves the submenu; its group stays chosen in the main menu.
        page.keys("Esc", "Down", "Down", "Enter")
        page.wait_for("Сохр.режимов", "the modes menu did not open")
        if "│ Шест./Дв. значения Показ │" not in page.screen():
            fail(f"the saved hex/binary display is not on {where}")
    # "Стоп" (below "Режимы ") ends the course as Alt-X does.
    page.keys("Esc")
    page.wait_gone("Сохр.режимов", "Esc did not close the modes menu")
    page.keys("Down", "Enter")
    page.wait(lambda: page.js("return Module.page.state()") == "ended", "Стоп did not end the course")
    run_touch(page)
    run_options(page)


def attribute_of(page, text):
    """The attribute of the first cell of text where it first shows."""
    at = page.screen().find(text)
    return page.cells()[2 * at + 1] if at >= 0 else None


def tap(page, selector):
    x, y = page.js(f"const b = document.querySelector('{selector}').getBoundingClientRect();"
                   "return [b.x + b.width / 2, b.y + b.height / 2];")
    page.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [{"x": x, "y": y}]})
    page.d.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def run_touch(page):
    """A screen without a keyboard: the on-screen keys below the picture serve
    the course; a key pressed on a keyboard hides them."""
    page.d.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
    page.d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": [{"name": "pointer", "value": "coarse"}]})
    page.load()
    keys_shown = "return document.getElementById('touch').offsetHeight > 0"
    if not page.js(keys_shown):
        fail("no on-screen keys on a touch screen")
    below = page.js("return document.getElementById('touch').getBoundingClientRect().top >= "
                    "document.getElementById('screen').getBoundingClientRect().bottom")
    if not below:
        fail("the on-screen keys are not below the picture")
    tap(page, "[data-code=Escape]")
    page.wait_gone("Вельмира", "the on-screen Esc did not close the start window")
    tap(page, "[data-code=F1]")
    page.wait_for("Подсказка", "the on-screen F1 did not open help")
    tap(page, "[data-code=Escape]")
    page.wait_gone("Подсказка", "the on-screen Esc did not close help")
    page.keys("Down")
    page.wait(lambda: not page.js(keys_shown), "the on-screen keys stay where a keyboard is used")


def new_tab(page, before_load=None, query=""):
    page.d.switch_to.new_window("tab")
    if before_load:
        page.d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
    page.d.get(page.url + query)


def problem(page):
    return page.js("return document.getElementById('problem').textContent")


def run_options(page):
    """?aspect: the 4:3 picture (1.35 times as tall), its height resampled by
    the course (the canvas 540 rows high at scale 1), its width at a whole
    scale; ?sound=off: no word about the sound, and no tones given to the
    page."""
    new_tab(page, query="?aspect&sound=off")
    page.wait_for("Вельмира", "no start window with ?aspect&sound=off")
    width, height, area_h, rows, rendering = page.js("""const c = document.getElementById('screen');
        return [c.offsetWidth, c.offsetHeight, document.getElementById('area').clientHeight,
                c.height, getComputedStyle(c).imageRendering];""")
    scale = max(1, min(1600 // 720, area_h // 540))
    if (width, height) != (720 * scale, 540 * scale) or rows != 540 * scale or rendering != "pixelated":
        fail(f"?aspect shows {width} x {height} ({rows} rows, {rendering}), not 4:3 at scale {scale}")
    if page.note():
        fail(f"with ?sound=off the page still speaks of the sound: {page.note()!r}")
    if page.js("return Module.page.soundWanted()"):
        fail("?sound=off did not switch the sound off")


def run_problems(page):
    """What a learner can meet: a browser without WebAssembly, a help file
    that does not load, storage refused (the course runs, and says that a
    save was not kept)."""
    new_tab(page, before_load="delete window.WebAssembly;")
    page.wait(lambda: "WebAssembly" in problem(page), "no word about a browser without WebAssembly")
    new_tab(page)
    page.d.execute_cdp_cmd("Network.enable", {})
    page.d.execute_cdp_cmd("Network.setBlockedURLs", {"urls": ["*NIMBO.HLP"]})
    page.d.get(page.url)
    page.wait(lambda: "NIMBO.HLP" in problem(page), "no word about a help file that did not load")
    page.d.execute_cdp_cmd("Network.setBlockedURLs", {"urls": []})
    new_tab(page, before_load="""Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('refused', 'SecurityError'); } });""")
    page.wait_for("Вельмира", "the course does not start where storage is refused")
    if "не даёт хранить данные" not in problem(page):
        fail(f"no word about the refused storage: {problem(page)!r}")
    page.js("document.getElementById('problem').textContent = ''")
    page.keys("Esc")
    page.wait_gone("Вельмира", "Esc did not close the start window")
    page.keys("Up", "Up", "Enter")
    page.wait_for("Сохр.режимов", "the modes menu did not open")
    page.keys("Down", "Down", "Enter")
    page.wait_for("│ Шест./Дв. значения Показ │", "the hex/binary display did not switch on")
    page.keys("Down", "Enter")
    page.wait(lambda: "Режимы не сохранены" in problem(page), "a save without storage says nothing")


def check_faucet(log, esc_at, audio):
    """Faucet's cycles in the tone changes the page was given: 200, 280, 360
    and 440 Hz 12 ms apart, silence 12 ms later, the next cycle a second after
    that; none begun after Esc's cycle. With the audio running, each change is
    scheduled at its program time a constant latency behind, and before its
    time comes."""
    cycles = []
    for at, hz, t, posted in log:
        if hz == 200:
            cycles.append([])
        if cycles:
            cycles[-1].append((at, hz, t, posted))
    if not 3 <= len(cycles) <= 5:
        fail(f"expected 3 to 5 Faucet cycles in 3.2 s, found {len(cycles)}: {log[:12]}")
    odd = 0
    for n, cycle in enumerate(cycles):
        hz = [e[1] for e in cycle]
        if hz != [200, 280, 360, 440, 0]:
            fail(f"cycle {n} plays {hz}, not 200 280 360 440 and silence")
        steps = [cycle[i + 1][0] - cycle[i][0] for i in range(4)]
        good = all(abs(s - 12) < 0.05 for s in steps)
        if n + 1 < len(cycles):
            pause = cycles[n + 1][0][0] - cycle[4][0]
            good = good and abs(pause - 1000) < 1
        # A machine busy with other work may wake the page late once; a
        # fault of the timing shows in every cycle.
        odd += not good
    if odd > 1:
        fail(f"{odd} Faucet cycles are not 4 x 12 ms and 1000 ms: {[[round(e[0], 3) for e in c] for c in cycles]}")
    # Faucet looks at the keys once a cycle: Esc lets one more cycle begin at most.
    after_esc = sum(c[0][3] > esc_at for c in cycles)
    if after_esc > 1:
        fail(f"{after_esc} Faucet cycles began after Esc")
    if audio is None:
        fail("the first key did not start the page's audio")
    state, rate = audio
    lateness = max(e[3] - e[0] for c in cycles for e in c)
    print(f"faucet: {len(cycles)} cycles, audio {state} at {rate} Hz, "
          f"changes posted at most {lateness:.2f} ms after their program time")
    if state == "running":
        for c in cycles:
            offsets = [e[2] - e[0] / 1000 for e in c]
            if max(offsets) - min(offsets) > 1e-6:
                fail(f"a cycle's tones are not scheduled on one mapping of the program's clock: {offsets}")
    return [(e[0], e[1]) for e in cycles[0]]


def check_played(page, cycle):
    """One Faucet cycle played by the page's tone player into an offline
    audio context (48000 Hz) and read back: the sound starts and stops within
    a millisecond of its times, fading in and out (no click), each tone has its
    frequency, the level is moderate and silence is exactly 0."""
    result = page.d.execute_async_script("""
        const [events, done] = arguments;
        const rate = 48000, context = new OfflineAudioContext(1, rate * 0.2, rate);
        const player = Module.page.makeTonePlayer(context);
        const times = events.map(([at, hz]) => player.tone(at, hz, false));
        context.startRendering().then((buffer) => {
          const x = buffer.getChannelData(0);
          const loud = (v) => Math.abs(v) > 1e-3;
          let first = x.findIndex(loud), last = x.length - 1;
          while (last > 0 && !loud(x[last])) --last;
          const tones = [];
          for (let i = 0; i < 4; ++i) {
            const a = Math.ceil((times[i] + 0.0015) * rate), b = Math.floor((times[i + 1] - 0.0005) * rate);
            let crossings = [], sum = 0;
            for (let n = a + 1; n < b; ++n) {
              sum += x[n];
              if ((x[n - 1] < 0) !== (x[n] < 0)) crossings.push(n);
            }
            const span = (crossings[crossings.length - 1] - crossings[0]) / rate;
            tones.push([(crossings.length - 1) / 2 / span, sum / (b - a)]);
          }
          let peak = 0, fadeIn = 0, after = 0;
          for (let n = 0; n < x.length; ++n) peak = Math.max(peak, Math.abs(x[n]));
          const start = Math.round(times[0] * rate);
          for (let n = start; n < start + rate * 0.0004; ++n) fadeIn = Math.max(fadeIn, Math.abs(x[n]));
          for (let n = Math.ceil((times[4] + 0.0011) * rate); n < x.length; ++n) after = Math.max(after, Math.abs(x[n]));
          done({first: first / rate, last: last / rate, times, tones, peak, fadeIn, after});
        });""", cycle)
    t = result["times"]
    if not 0 <= result["first"] - t[0] < 0.001:
        fail(f"the sound starts at {result['first']:.5f} s, scheduled at {t[0]:.5f} s")
    if not 0 <= result["last"] - t[4] < 0.0012:
        fail(f"the sound ends at {result['last']:.5f} s, its silence scheduled at {t[4]:.5f} s")
    for (hz, mean), want in zip(result["tones"], (200, 280, 360, 440)):
        if abs(hz - want) > want * 0.02 or abs(mean) > 0.02:
            fail(f"a tone played at {hz:.1f} Hz (mean {mean:.3f}) for {want} Hz: {result['tones']}")
    if not 0.15 < result["peak"] < 0.26:
        fail(f"the tones peak at {result['peak']:.3f}, not a moderate level (0.2)")
    if result["fadeIn"] > 0.12:
        fail(f"the sound starts with a click: {result['fadeIn']:.3f} within 0.4 ms")
    if result["after"] != 0:
        fail(f"the silence after the tones is {result['after']}, not 0")


def main():
    server, url = chromium.serve(WEB)
    profile = tempfile.mkdtemp(prefix="nimbo-chromium-")
    downloads = tempfile.mkdtemp(prefix="nimbo-downloads-")
    driver = None
    try:
        options = chromium.options(profile)
        options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                                  "download.prompt_for_download": False})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = chromium.start(options)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
        page = Page(driver, url)
        run(page, downloads)
        errors = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if errors:
            fail(f"errors in the browser's console: {errors}")
        # Last, as they write to the console on purpose (a blocked file).
        run_problems(page)
    except AssertionError as e:
        print(f"FAIL: {e}")
        return 1
    finally:
        if driver:
            driver.quit()
        server.kill()
        server.wait()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(downloads, ignore_errors=True)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
