#!/usr/bin/python3
"""The pages of the web build (make web) in headless Chromium, driven with
chromium-driver and Selenium, checked against the headless backend of the
native build: frames bit for bit, input, sound, storage, windows and the
page's error lines. Every wait polls its condition up to a deadline.

  browser_test.py --web BUILD-WEB --native BUILD [unittest names...]
"""
import argparse
import base64
import functools
import http.server
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest

WEB = NATIVE = None
DEADLINE = 120  # seconds any one condition may take on a loaded machine

FLAGS = ["--headless=new", "--disable-gpu", "--disable-background-networking", "--disable-component-update",
         "--disable-sync", "--no-first-run", "--disable-quic", "--window-size=800,600",
         "--autoplay-policy=no-user-gesture-required"]


def wait(condition, what, deadline=DEADLINE):
    """Polls condition until it gives a true value, which it returns."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError("gave up waiting for " + what)
        time.sleep(0.05)


class Server:
    """The web build and the reference frames over HTTP on 127.0.0.1; paths
    in missing are answered 404."""

    def __init__(self, roots, isolated=False):
        self.roots = roots  # URL prefix -> folder
        self.missing = set()
        server = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def translate_path(self, path):
                path = path.split("?", 1)[0]
                for prefix, folder in sorted(server.roots.items(), key=lambda r: -len(r[0])):
                    if path.startswith(prefix):
                        return os.path.join(folder, path[len(prefix):].lstrip("/"))
                return "/nonexistent"

            def send_head(self):
                if self.path.split("?", 1)[0].lstrip("/") in server.missing:
                    self.send_error(404)
                    return None
                return super().send_head()

            def end_headers(self):
                if isolated:  # the page's clock then runs to a few microseconds
                    self.send_header("Cross-Origin-Opener-Policy", "same-origin")
                    self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
                super().end_headers()

            def log_message(self, *args):
                pass

        Handler.extensions_map = dict(Handler.extensions_map, **{".wasm": "application/wasm", ".js": "text/javascript"})
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.port = self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Browser:
    def __init__(self, server, test=None):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.profile = tempfile.mkdtemp(prefix="browser-")
        options = webdriver.ChromeOptions()
        options.binary_location = "/usr/bin/chromium"
        for flag in FLAGS + ["--user-data-dir=" + self.profile] + (["--no-sandbox"] if os.geteuid() == 0 else []):
            options.add_argument(flag)
        self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.server = server
        self.test_source = None
        if test is not None:
            self.set_test(test)

    def set_test(self, source):
        """JavaScript that runs before each page's own: window.morivelTest and stand-ins."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": source})

    def open(self, page):
        self.driver.get("http://127.0.0.1:%d/%s" % (self.server.port, page))

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def title(self):
        return self.driver.title

    def line(self):
        return self.js("var l = document.getElementById('line'); return l.hidden ? '' : l.textContent")

    def frames(self):
        return self.js("return window.morivel ? morivel.frames : 0") or 0

    def output(self):
        return self.js("return window.morivel && morivel.output ? morivel.output : []")

    def errors(self):
        return self.js("return window.morivel && morivel.errors ? morivel.errors : []")

    def wait_ended(self):
        wait(lambda: self.title().endswith(" (ended)"), "the program to end (title %r, line %r)" %
             (self.title(), self.line()))

    def canvas(self):
        """The canvas's RGBA bytes and size."""
        data = self.js("""
            var c = document.getElementById('screen'), a = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
            var s = ''; for (var i = 0; i < a.length; i += 32768) s += String.fromCharCode.apply(null, a.subarray(i, i + 32768));
            return [c.width, c.height, btoa(s)];""")
        return data[0], data[1], base64.b64decode(data[2])

    def reference(self, name):
        """A reference PNG (served under /ref/) as RGBA bytes, decoded by the browser as it is."""
        data = self.driver.execute_async_script("""
            var done = arguments[arguments.length - 1];
            fetch('/ref/' + arguments[0]).then(r => r.blob()).then(b => createImageBitmap(b,
                {colorSpaceConversion: 'none', premultiplyAlpha: 'none'})).then(function (bitmap) {
              var c = new OffscreenCanvas(bitmap.width, bitmap.height), g = c.getContext('2d');
              g.drawImage(bitmap, 0, 0);
              var a = g.getImageData(0, 0, c.width, c.height).data, s = '';
              for (var i = 0; i < a.length; i += 32768) s += String.fromCharCode.apply(null, a.subarray(i, i + 32768));
              done([c.width, c.height, btoa(s)]);
            }, function (e) { done(String(e)); });""", name)
        if isinstance(data, str):
            raise AssertionError("cannot read the reference %s: %s" % (name, data))
        return data[0], data[1], base64.b64decode(data[2])

    def reference_hashes(self, names):
        """The frame hash (as page.js makes it) of each reference PNG."""
        self.driver.set_script_timeout(DEADLINE)
        return self.driver.execute_async_script("""
            var names = arguments[0], done = arguments[arguments.length - 1], out = [];
            (async function () {
              for (var name of names) {
                var b = await (await fetch('/ref/' + name)).blob();
                var bitmap = await createImageBitmap(b, {colorSpaceConversion: 'none', premultiplyAlpha: 'none'});
                var c = new OffscreenCanvas(bitmap.width, bitmap.height), g = c.getContext('2d');
                g.drawImage(bitmap, 0, 0);
                out.push(morivel.hashWords(new Uint32Array(g.getImageData(0, 0, c.width, c.height).data.buffer)));
              }
              done(out);
            })().catch(function (e) { done(String(e)); });""", names)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def run_native(program, *args, cwd=None):
    """A native program of the library, headless; its standard output."""
    result = subprocess.run([os.path.join(NATIVE, program), "--video=headless"] + list(args), cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=DEADLINE, check=False)
    if result.returncode != 0:
        raise AssertionError("%s %s failed: %s" % (program, " ".join(args), result.stderr.decode(errors="replace")))
    return result.stdout.decode(errors="replace")


def differing(a, b):
    """The pixels (x, y) of two RGBA frames of the same size that differ in colour."""
    (w, h, pa), (w2, h2, pb) = a, b
    if (w, h) != (w2, h2):
        raise AssertionError("sizes differ: %dx%d and %dx%d" % (w, h, w2, h2))
    out = []
    if pa == pb:
        return out
    for i in range(w * h):
        if pa[4 * i:4 * i + 3] != pb[4 * i:4 * i + 3]:
            out.append((i % w, i // w))
    return out


class WebTest(unittest.TestCase):
    """A server over the web build, a folder of reference frames and a browser."""

    test_source = "window.morivelTest = {hashFrames: true};"

    def setUp(self):
        self.refs = tempfile.mkdtemp(prefix="refs-")
        self.server = Server({"/": WEB, "/ref/": self.refs})
        self.browser = Browser(self.server, self.test_source)

    def tearDown(self):
        self.browser.close()
        self.server.close()
        shutil.rmtree(self.refs, ignore_errors=True)

    def assertFramesEqual(self, first, count):
        """The page's frames first..first+count-1 are the reference's, bit for bit."""
        hashes = self.browser.js("return morivel.hashes")
        self.assertGreaterEqual(len(hashes), first + count - 1, "frames shown")
        names = ["%06d.png" % n for n in range(first, first + count)]
        want = self.browser.reference_hashes(names)
        self.assertIsInstance(want, list, want)
        bad = [first + i for i in range(count) if hashes[first + i - 1] != want[i]]
        self.assertEqual(bad, [], "frames that differ from the headless ones")


class Frames(WebTest):
    def test_saver_frames_are_the_headless_frames(self):
        run_native("morivel", "--tick=20", "--epoch=1000000000", "--frames=700", "--record=" + self.refs)
        self.browser.open("morivel.html?tick=20&epoch=1000000000&frames=700")
        self.browser.wait_ended()
        self.assertEqual(self.browser.frames(), 700)
        self.assertFramesEqual(1, 700)
        # The canvas keeps the last frame.
        self.assertEqual(differing(self.browser.canvas(), self.browser.reference("000700.png")), [])

    def test_gallery_pages_are_the_headless_frames(self):
        out = run_native("morivel-gallery", "--tick=100", "--audio=none", "--record=" + self.refs)
        pages = {}
        for line in out.splitlines():
            word = line.split()
            if word and word[0] == "page":
                pages[word[1]] = (int(word[2]), int(word[3]))
        self.assertGreater(len(pages), 20)
        self.browser.open("gallery.html?tick=100&audio=none")
        self.browser.wait_ended()
        shown = {l.split()[1]: (int(l.split()[2]), int(l.split()[3])) for l in self.browser.output()
                 if l.startswith("page ")}
        self.assertEqual(shown, pages)
        # Every page but the text page, whose text is the browser's.
        for name, (first, last) in pages.items():
            if name != "text-and-shapes":
                with self.subTest(page=name):
                    self.assertFramesEqual(first, last - first + 1)


# The text page's device-context text: the areas the page writes in
# (left, top, right, bottom), with the colour of the text in each; outside
# them every pixel is the headless one.
TEXT_AREAS = [
    ((0, 0, 200, 16), (255, 255, 255)),       # the frame-rate meter
    ((8, 20, 208, 130), (255, 255, 255)),     # the wrapped paragraph
    ((0, 120, 110, 140), (255, 255, 255)),    # its measured height
    ((224, 20, 424, 44), (255, 255, 0)),      # the three alignments
    ((224, 52, 424, 76), (255, 255, 0)),
    ((224, 84, 424, 108), (255, 255, 0)),
    ((590, 60, 625, 160), (255, 160, 160)),   # turned text
    ((0, 220, 640, 252), (255, 255, 255)),    # FadeText at four levels
    ((236, 354, 420, 376), (160, 200, 255)),  # the banner's label
]


class TextPage(WebTest):
    def test_shapes_and_sprite_fonts_exact_and_text_in_place(self):
        run_native("morivel-gallery", "--tick=100", "--audio=none", "--record=" + self.refs, "text-and-shapes")
        self.browser.open("gallery.html?tick=100&audio=none&args=text-and-shapes")
        self.browser.wait_ended()
        last = self.browser.frames()
        page = self.browser.canvas()
        ref = self.browser.reference("%06d.png" % last)
        w = page[0]

        def inside(x, y, area):
            return area[0] <= x < area[2] and area[1] <= y < area[3]

        stray = [p for p in differing(page, ref) if not any(inside(p[0], p[1], a) for a, _ in TEXT_AREAS)]
        self.assertEqual(stray, [], "pixels outside the text that differ from the headless frame")
        # In each area the text is there, in its colour, about where the headless run put it:
        # the box of the pixels nearer its colour than the area's background.
        def widen(c):  # a colour as the 16-bit frame holds it
            r, g, b = c[0] >> 3, c[1] >> 2, c[2] >> 3
            return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))

        def colour_at(frame, x, y):
            i = 4 * (y * w + x)
            return tuple(frame[2][i:i + 3])

        def distance(a, b):
            return sum((p - q) ** 2 for p, q in zip(a, b))

        for area, colour in TEXT_AREAS:
            ink = widen(colour)
            counts = {}
            for y in range(area[1], area[3]):
                for x in range(area[0], area[2]):
                    c = colour_at(ref, x, y)
                    counts[c] = counts.get(c, 0) + 1
            back = max(counts, key=counts.get)

            def box(frame):
                xs, ys = [], []
                for y in range(area[1], area[3]):
                    for x in range(area[0], area[2]):
                        c = colour_at(frame, x, y)
                        if distance(c, ink) < distance(c, back):
                            xs.append(x)
                            ys.append(y)
                return (min(xs), min(ys), max(xs), max(ys)) if xs else None

            with self.subTest(area=area):
                got, want = box(page), box(ref)
                self.assertIsNotNone(want)
                self.assertIsNotNone(got, "no text of colour %s" % (ink,))
                self.assertTrue(all(abs(g - r) <= 4 for g, r in zip(got, want)),
                                "text at %s, headless %s" % (got, want))


def actions(browser):
    """Input as a user gives it: every move one mouse event."""
    from selenium.webdriver.common.action_chains import ActionChains
    return ActionChains(browser.driver, duration=0)


class Input(WebTest):
    def saver(self):
        self.browser.open("morivel.html")
        wait(lambda: self.browser.frames() >= 5, "the saver's frames")

    def running_on(self):
        """Frames still come and the saver has not ended."""
        shown = self.browser.frames()
        wait(lambda: self.browser.frames() >= shown + 10, "more frames")
        self.assertFalse(self.browser.title().endswith("(ended)"))

    def test_a_key_a_click_and_the_third_mouse_move_end_the_saver(self):
        from selenium.webdriver.common.keys import Keys
        for how in ["key", "media key", "click"]:
            with self.subTest(how=how):
                self.saver()
                if how == "key":
                    actions(self.browser).send_keys("a").perform()
                elif how == "media key":
                    self.browser.js("window.dispatchEvent(new KeyboardEvent('keydown', {code: 'AudioVolumeUp', key: 'AudioVolumeUp'}))")
                else:
                    canvas = self.browser.driver.find_element("id", "screen")
                    actions(self.browser).move_to_element(canvas).click().perform()
                self.browser.wait_ended()
        # A touch is the left button.
        self.saver()
        self.browser.js("""var c = document.getElementById('screen'), r = c.getBoundingClientRect();
            var t = new Touch({identifier: 1, target: c, clientX: r.left + 50, clientY: r.top + 50});
            c.dispatchEvent(new TouchEvent('touchstart', {touches: [t], changedTouches: [t], bubbles: true}));
            c.dispatchEvent(new TouchEvent('touchend', {touches: [], changedTouches: [t], bubbles: true}));""")
        self.browser.wait_ended()
        self.saver()
        canvas = self.browser.driver.find_element("id", "screen")
        actions(self.browser).move_to_element_with_offset(canvas, 10, 10).perform()
        actions(self.browser).move_by_offset(5, 0).perform()
        self.running_on()
        actions(self.browser).move_by_offset(5, 0).perform()
        self.browser.wait_ended()

    def test_typed_letters_hit_in_the_typing_game(self):
        self.browser.open("typing.html")
        spawn = wait(lambda: next((l for l in self.browser.output() if l.startswith("spawn ")), None), "a letter")
        letter = spawn.split()[2]
        actions(self.browser).send_keys(letter.lower()).perform()
        hit = wait(lambda: next((l for l in self.browser.output() if l.startswith("hit ")), None), "a hit")
        self.assertEqual(hit.split()[2], letter)
        self.assertEqual(hit.split()[4], "10", "the score")

    def test_a_gamepad_is_the_joystick(self):
        # A standard controller the page sees through the Gamepad API.
        self.browser.set_test("""
            window.testPad = {index: 0, id: 'test', connected: true, mapping: 'standard', axes: [0, 0, 0, 0],
                              buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
            window.testPads = [null, null, null, null];
            navigator.getGamepads = () => window.testPads;""")
        self.browser.open("typing.html")
        wait(lambda: self.browser.frames() >= 5, "the game's frames")
        joystick = "return morivel.instance._web_joystick_reading(0)"
        self.assertEqual(self.browser.js(joystick), -1, "nothing plugged in")
        self.browser.js("testPads[0] = testPad; testPad.axes[0] = 1; testPad.axes[1] = -1;")
        wait(lambda: self.browser.js(joystick) == 65535 * 65536 + 0, "the stick at right, top")
        # The first button types the lowest letter.
        wait(lambda: any(l.startswith("spawn ") for l in self.browser.output()), "a letter")
        self.browser.js("testPad.buttons[0] = {pressed: true, value: 1};")
        wait(lambda: any(l.startswith("hit ") for l in self.browser.output()), "a hit by the button")
        self.browser.js("testPads[0] = null;")
        wait(lambda: self.browser.js(joystick) == -1, "the pad unplugged")


class Windows(WebTest):
    def test_about_box_drawn_and_answered(self):
        for how in ["Return", "OK"]:
            with self.subTest(how=how):
                self.browser.open("morivel.html?args=/c")
                box = wait(lambda: self.browser.driver.find_elements("css selector", ".window canvas"), "the About box")[0]
                self.assertEqual(self.browser.js("return document.querySelector('.window .caption span').textContent"),
                                 "ABOUT")
                size = self.browser.js("return [arguments[0].width, arguments[0].height]", box)
                self.assertGreater(size[0], 100)
                if how == "Return":
                    actions(self.browser).send_keys("\ue007").perform()
                else:
                    # The OK button: the middle of the box's bottom part.
                    actions(self.browser).move_to_element_with_offset(box, 0, size[1] // 2 - 20).click().perform()
                self.browser.wait_ended()

    def test_message_box_is_modal(self):
        self.browser.open("morivel.html?fail-display=CreateSurface")
        wait(lambda: self.browser.driver.find_elements("css selector", ".window.modal"), "the error box")
        self.assertIn("エラー発生", self.browser.js("return document.querySelector('.window .caption span').textContent"))
        # Keys other than the box's and clicks beside it leave it up.
        actions(self.browser).send_keys("x").perform()
        actions(self.browser).move_by_offset(5, 5).click().perform()
        time_box = self.browser.js("return document.querySelectorAll('.window').length")
        self.assertEqual(time_box, 1)
        self.assertFalse(self.browser.title().endswith("(ended)"))
        actions(self.browser).send_keys("\ue007").perform()
        self.browser.wait_ended()


class Page(WebTest):
    def test_the_end_is_shown_and_a_click_starts_again(self):
        self.browser.open("morivel.html?frames=5")
        self.browser.wait_ended()
        self.assertIn("has ended", self.browser.line())
        self.assertEqual(self.browser.frames(), 5)
        actions(self.browser).move_to_element(self.browser.driver.find_element("id", "screen")).click().perform()
        wait(lambda: not self.browser.title().endswith("(ended)"), "the saver to start again")
        self.browser.wait_ended()
        self.assertEqual(self.browser.frames(), 5)

    def test_the_screen_is_scaled_whole_centred_and_goes_full_screen(self):
        def place():
            return self.browser.js("""var c = document.getElementById('screen'), r = c.getBoundingClientRect();
                return [c.width, c.height, r.width, r.height, r.left + r.width / 2 - innerWidth / 2,
                        r.top + r.height / 2 - innerHeight / 2, devicePixelRatio,
                        getComputedStyle(c).imageRendering, getComputedStyle(document.body).backgroundColor];""")
        self.browser.open("typing.html")
        wait(lambda: self.browser.frames() >= 2, "frames")
        for size, scale in [((800, 700), 1), ((1500, 1200), 2)]:
            with self.subTest(size=size):
                self.browser.driver.set_window_size(*size)
                wait(lambda: place()[2] == 640 * scale, "the canvas at %dx" % scale)
                w, h, cw, ch, dx, dy, ratio, rendering, back = place()
                self.assertEqual((w, h), (640, 480), "the canvas's own pixels are the frame's")
                self.assertEqual((cw, ch), (640 * scale / ratio, 480 * scale / ratio))
                self.assertLessEqual(abs(dx), 1, "centred across")
                self.assertLessEqual(abs(dy), 1, "centred down")
                self.assertEqual(rendering, "pixelated")
                self.assertEqual(back, "rgb(0, 0, 0)")
        actions(self.browser).move_to_element(self.browser.driver.find_element("id", "screen")).click().perform()
        wait(lambda: self.browser.js("return document.fullscreenElement !== null"), "full screen after the click")

    def test_errors_are_one_line(self):
        cases = [
            ("no WebAssembly", "delete window.WebAssembly;", "typing.html", "cannot run WebAssembly"),
            ("a failed download", "", "typing.html", "Could not download typing.wasm"),
            ("no sound", "delete window.AudioContext; delete window.webkitAudioContext;", "typing.html",
             "gives the page no sound"),
            ("blocked sound", """
                window.AudioContext = class extends AudioContext {
                  constructor(o) { super(o); }
                  get state() { return 'suspended'; }
                  resume() { return Promise.reject(new DOMException('not allowed', 'NotAllowedError')); }
                };""", "typing.html", "blocks this page's sound"),
        ]
        for what, source, page, wanted in cases:
            with self.subTest(case=what):
                browser = Browser(self.server, source)
                try:
                    self.server.missing = {"typing.wasm"} if what == "a failed download" else set()
                    browser.open(page)
                    if what in ("blocked sound", "no sound"):
                        # The program runs on.
                        wait(lambda: browser.frames() >= 2, "frames")
                        actions(browser).send_keys("x").perform()
                    line = wait(lambda: browser.line(), "the line")
                    self.assertIn(wanted, line)
                    self.assertNotIn("\n", line)
                finally:
                    browser.close()
                    self.server.missing = set()


class Storage(WebTest):
    def test_a_saved_name_is_there_after_a_reload(self):
        # The typing game's save file: the name at offset 16, blank-padded.
        data = bytearray(b"\0" * 1136)
        data[16:26] = b"WEBPLAYER "
        windows = os.path.join(self.refs, "windows")
        os.makedirs(windows)
        with open(os.path.join(windows, "MORIVEL.dat"), "wb") as f:
            f.write(data)
        run_native("morivel", "--tick=20", "--epoch=1000000000", "--frames=150", "--windows-dir=" + windows,
                   "--record=" + self.refs)
        self.browser.open("morivel.html?frames=2")
        self.browser.wait_ended()
        stored = self.browser.js("return morivel.stored")
        self.browser.js("""var FS = morivel.instance.FS;
                           try { FS.mkdir('/data/morivel'); } catch (e) {}
                           FS.writeFile('/data/morivel/MORIVEL.dat', new Uint8Array(arguments[0]));""", list(data))
        wait(lambda: self.browser.js("return morivel.stored") > stored, "the folder stored")
        self.browser.open("morivel.html?tick=20&epoch=1000000000&frames=150")
        self.browser.wait_ended()
        self.assertEqual(differing(self.browser.canvas(), self.browser.reference("000150.png")), [])


class Sound(WebTest):
    # The tap: what the page's Web Audio player plays, block by block.
    test_source = "window.morivelTest = {audioTap: true, files: {'/tmp/script.txt': %s}};"

    def setUp(self):
        spawns = [l.split() for l in run_native("morivel-typing", "--tick=20", "--epoch=1000000000",
                                                "--frames=200", "--soundfont=/nonexistent", cwd=NATIVE).splitlines()
                  if l.startswith("spawn ")]
        # Each letter typed 15 frames after it starts to fall.
        self.script = "".join("%d keydown %d\n%d keyup %d\n" % (int(f) + 15, ord(c), int(f) + 16, ord(c))
                              for _, f, c, _ in spawns[:3])
        self.test_source = Sound.test_source % repr(self.script)
        super().setUp()

    def test_the_page_plays_the_headless_mix_sample_for_sample(self):
        script = os.path.join(self.refs, "script.txt")
        with open(script, "w") as f:
            f.write(self.script)
        capture = os.path.join(self.refs, "capture.wav")
        # Without a soundfont, as the page: MCI's open fails as without a MIDI device.
        headless = run_native("morivel-typing", "--tick=20", "--epoch=1000000000", "--frames=200",
                              "--soundfont=/nonexistent", "--input=" + script, "--audio=capture:" + capture, cwd=NATIVE)
        self.browser.open("typing.html?tick=20&epoch=1000000000&frames=200&input=/tmp/script.txt")
        self.browser.wait_ended()
        hits = [l for l in self.browser.output() if l.startswith("hit ")]
        self.assertEqual(hits, [l for l in headless.splitlines() if l.startswith("hit ")])
        self.assertEqual(len(hits), 3, "the scripted keys hit")
        self.assertEqual(hits[-1].split()[4], "30", "the score")
        self.assertEqual(self.browser.js("return morivel.audio.rate()"), 44100)
        played = base64.b64decode(self.browser.js("""
            var tap = morivel.audio.tap(), n = 0;
            for (var i = 0; i < tap.length; i += 2) n += tap[i].length;
            var out = new Int16Array(2 * n), at = 0;
            for (var i = 0; i < tap.length; i += 2)
              for (var k = 0; k < tap[i].length; ++k, ++at) {
                out[2 * at] = Math.round(tap[i][k] * 32768);
                out[2 * at + 1] = Math.round(tap[i + 1][k] * 32768);
              }
            var b = new Uint8Array(out.buffer), s = '';
            for (var i = 0; i < b.length; i += 32768) s += String.fromCharCode.apply(null, b.subarray(i, i + 32768));
            return btoa(s);"""))
        with open(capture, "rb") as f:
            wave = f.read()
        self.assertEqual(wave[:4], b"RIFF")
        data = wave[44:]
        seconds = len(played) / 4 / 44100
        self.assertGreater(seconds, 2, "seconds played")
        self.assertTrue(any(data[i] for i in range(len(played))), "the hits are heard")
        self.assertEqual(played, data[:len(played)], "the page's samples against the headless capture's")


def main():
    global WEB, NATIVE
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", required=True)
    parser.add_argument("--native", required=True)
    args, rest = parser.parse_known_args()
    WEB, NATIVE = os.path.abspath(args.web), os.path.abspath(args.native)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
