#!/usr/bin/python3
"""The web build's goals, side by side with the native build in one run:
- the download of each page (html, its script and style, .js and .wasm), gzip -9;
- the first frame on the canvas after the page's load event in headless
  Chromium (a fresh browser each round, and a reload of the page in it),
  beside the desktop's first frame: the saver under Xvfb from its start to
  its exit after one frame;
- the CPU of a frame in the page against the native headless frame: the
  saver with the virtual clock over 600 frames, less a run of 60, per frame.
  In the page: the program's time between its display waits (the library and
  the presentation of its frame), all the main thread's tasks
  (Performance.getMetrics TaskDuration, the browser's own work with it), and,
  to tell the two apart, the same program run without waiting for the
  display (--video=headless in the page: its frames back to back);
- the gaps in the sound: the typing game on the real clock for 600 frames,
  the player's blocks that the mix did not fill.
Medians of ROUNDS rounds, each pair of runs in turn.

  bench/web.py [--web build-web] [--native build] [--rounds 5]
"""
import argparse
import gzip
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browser_test as bt  # noqa: E402


def download(web, page):
    files = [page + ".html", "page.js", "page.css", page + ".js", page + ".wasm"]
    sizes = {f: len(gzip.compress(open(os.path.join(web, f), "rb").read(), 9)) for f in files}
    return sum(sizes.values()), sizes


def native_cpu(native, frames):
    """CPU seconds of a headless saver run of that many frames."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    subprocess.run([os.path.join(native, "morivel"), "--video=headless", "--tick=20", "--epoch=1000000000",
                    "--audio=none", "--frames=%d" % frames], check=True, stdout=subprocess.DEVNULL)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)


def desktop_first_frame(native):
    """Wall milliseconds of the saver under Xvfb from its start to its exit after one frame."""
    display = None
    for n in range(150, 250):
        if not os.path.exists("/tmp/.X11-unix/X%d" % n):
            display = ":%d" % n
            break
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-noreset", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        bt.wait(lambda: os.path.exists("/tmp/.X11-unix/X" + display[1:]), "Xvfb")
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        start = time.monotonic()
        subprocess.run([os.path.join(native, "morivel"), "--audio=none", "--frames=1"], env=env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return (time.monotonic() - start) * 1000
    finally:
        xvfb.terminate()
        xvfb.wait()


FIRST_FRAME = "var t = performance.getEntriesByType('navigation')[0]; return morivel.firstFrameAt - t.loadEventStart;"


def page_first_frame(browser, page):
    browser.open(page)
    bt.wait(lambda: browser.js("return morivel.firstFrameAt > 0 && performance.getEntriesByType('navigation')[0]"
                               ".loadEventStart > 0"), "the first frame")
    return browser.js(FIRST_FRAME)


def page_frame_costs(browser, frames):
    """The program's milliseconds between display waits, and the main thread's task seconds, of a run."""
    browser.driver.execute_cdp_cmd("Performance.enable", {})
    browser.open("morivel.html?tick=20&epoch=1000000000&audio=none&frames=%d" % frames)
    browser.wait_ended()
    metrics = {m["name"]: m["value"] for m in browser.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    return browser.js("return morivel.programMs"), metrics["TaskDuration"]


def page_headless_cost(browser, frames):
    browser.open("morivel.html?video=headless&tick=20&epoch=1000000000&audio=none&frames=%d" % frames)
    browser.wait_ended()
    return browser.js("return morivel.programMs")


def sound_gaps(browser):
    browser.open("typing.html?frames=600")
    browser.wait_ended()
    return browser.js("return [morivel.audio.underruns(), morivel.audio.rate()]")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default="build-web")
    parser.add_argument("--native", default="build")
    parser.add_argument("--rounds", type=int, default=5)
    args = parser.parse_args()
    web, native = os.path.abspath(args.web), os.path.abspath(args.native)
    bt.WEB, bt.NATIVE = web, native

    print("Download, gzip -9 (goal: at most 1.5 MB a page)")
    for page in ["morivel", "gallery", "typing"]:
        total, sizes = download(web, page)
        print("  %-8s %7.1f kB  (%s)" % (page, total / 1000, ", ".join("%s %.1f" % (f, s / 1000)
                                                                       for f, s in sizes.items())))

    server = bt.Server({"/": web}, isolated=True)
    cold, warm, desk = [], [], []
    program, tasks, native_frames, back_to_back, gaps = [], [], [], [], []
    try:
        for _ in range(args.rounds):
            browser = bt.Browser(server)
            try:
                cold.append(page_first_frame(browser, "morivel.html"))
                warm.append(page_first_frame(browser, "morivel.html"))
                long_run, short_run = page_frame_costs(browser, 600), page_frame_costs(browser, 60)
                program.append((long_run[0] - short_run[0]) / 540 * 1000)
                tasks.append((long_run[1] - short_run[1]) / 540 * 1e6)
                back_to_back.append((page_headless_cost(browser, 600) - page_headless_cost(browser, 60)) / 540 * 1000)
                gaps.append(sound_gaps(browser)[0])
            finally:
                browser.close()
            desk.append(desktop_first_frame(native))
            native_frames.append((native_cpu(native, 600) - native_cpu(native, 60)) / 540 * 1e6)
    finally:
        server.close()
    med = statistics.median
    print("First frame (goal: within 300 ms of the load event)")
    print("  page, fresh browser     %7.1f ms after the load event" % med(cold))
    print("  page, reloaded          %7.1f ms after the load event" % med(warm))
    print("  desktop under Xvfb      %7.1f ms from the start (to the exit after the frame)" % med(desk))
    print("CPU per frame, 600 frames less 60 (goal: the page at most 2x the native headless frame)")
    print("  native headless         %7.1f us" % med(native_frames))
    print("  page, the program's     %7.1f us  (%.2fx)" % (med(program), med(program) / med(native_frames)))
    print("  page, all main-thread   %7.1f us  (%.2fx)" % (med(tasks), med(tasks) / med(native_frames)))
    print("  page, frames back to back without display waits  %7.1f us  (%.2fx)" %
          (med(back_to_back), med(back_to_back) / med(native_frames)))
    print("Sound: blocks of the player the mix left short, typing game, 600 frames at the display's rate")
    print("  %s (median %s)" % (gaps, med(gaps)))


if __name__ == "__main__":
    main()
