// The browser's side of the web backend (platform/web): the functions its C++
// calls, and the page's input gathered for it. State lives in Module.web,
// which page.js sets up before the program starts.

mergeInto(LibraryManager.library, {

  // ---- Clock ----

  web_now_ms: function () { return performance.now(); },
  web_epoch_seconds: function () { return Date.now() / 1000; },

  // Waits for ms milliseconds (the program's Sleep).
  web_sleep__sig: 'vi',
  web_sleep: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) { setTimeout(Module.web.waiting(wakeUp), ms); });
  },

  // ---- Input ----

  // Moves up to max queued events (five 32-bit words each) to the buffer;
  // returns how many.
  web_take_events: function (buffer, max) {
    var queue = Module.web.events, n = Math.min(max, queue.length);
    for (var i = 0; i < n; ++i) {
      var e = queue[i], at = (buffer >> 2) + 5 * i;
      for (var k = 0; k < 5; ++k) HEAP32[at + k] = e[k];
    }
    queue.splice(0, n);
    return n;
  },

  // Waits until an event is queued or ms milliseconds have passed.
  web_wait_events__sig: 'vi',
  web_wait_events: function (ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      var web = Module.web;
      if (web.events.length) { wakeUp(); return; }
      wakeUp = web.waiting(wakeUp);
      var timer = setTimeout(done, ms);
      function done() { clearTimeout(timer); web.wake = null; wakeUp(); }
      web.wake = done;
    });
  },

  // The gamepad the library numbers id (0 or 1): false when none; else its
  // stick (x, y from -1 to 1, D-pad folded in), buttons and their count.
  web_gamepad__sig: 'iii',
  web_gamepad: function (id, out) {
    var pad = Module.web.gamepad(id);
    if (!pad) return 0;
    HEAPF64[out >> 3] = pad.x;
    HEAPF64[(out >> 3) + 1] = pad.y;
    HEAPU32[(out >> 2) + 4] = pad.buttons;
    return 1;
  },

  // ---- Display ----

  // The frame's pixels (RGBA rows of width * 4 bytes) in the canvas, where
  // the count rectangles (left, top, right, bottom) say they changed, at the
  // next display refresh; returns after it.
  web_show_frame__sig: 'viiiii',
  web_show_frame: function (pixels, width, height, rects, count) {
    return Asyncify.handleSleep(function (wakeUp) {
      var web = Module.web;
      var areas = [];
      for (var i = 0; i < count; ++i) {
        var at = (rects >> 2) + 4 * i;
        areas.push([HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]]);
      }
      web.showFrame(HEAPU8, pixels, width, height, areas, web.waiting(wakeUp));
    });
  },

  web_set_title: function (utf8) { Module.web.setTitle(UTF8ToString(utf8)); },

  // ---- Sound ----

  // Opens the output at the rate: true when the page has audio.
  web_audio_open: function (rate) { return Module.web.audio.open(rate) ? 1 : 0; },
  // Frames of stereo 16-bit samples for the output, in order.
  web_audio_write: function (samples, frames) {
    Module.web.audio.write(HEAP16.subarray(samples >> 1, (samples >> 1) + 2 * frames));
  },
  // Frames the output has played since it opened.
  web_audio_played: function () { return Module.web.audio.played(); },
  web_audio_close: function () { Module.web.audio.close(); },

  // ---- Files ----

  // Keeps the data folder in the browser's storage after a file was written.
  web_store: function () { Module.web.store(); },

  // ---- Text ----

  // Loads the font family (the page serves the IPA fonts); returns when it can draw.
  web_load_font__sig: 'vi',
  web_load_font: function (family) {
    var name = UTF8ToString(family);
    return Asyncify.handleSleep(function (wakeUp) {
      wakeUp = Module.web.waiting(wakeUp);
      Module.web.text.load(name).then(wakeUp, wakeUp);
    });
  },

  // The metrics of a font at an em size: ascent, descent and average width in
  // pixels, as doubles.
  web_font_metrics: function (family, em, weight, italic, out) {
    var m = Module.web.text.metrics(UTF8ToString(family), em, weight, italic);
    HEAPF64[out >> 3] = m[0]; HEAPF64[(out >> 3) + 1] = m[1]; HEAPF64[(out >> 3) + 2] = m[2];
  },

  // Lays out a text (UTF-8, lines ended by \n) as lines that fit wrap pixels
  // (0: no wrapping): returns their count and puts seven 32-bit words for each
  // in out (room for max lines): its first and end byte, its width, and its
  // ink's left, top, right and bottom from the start of its baseline.
  web_text_lines: function (family, em, weight, italic, utf8, length, wrap, out, max) {
    var lines = Module.web.text.lines(UTF8ToString(family), em, weight, italic,
                                      HEAPU8.subarray(utf8, utf8 + length), wrap);
    var count = Math.min(lines.length, max);
    for (var i = 0; i < count; ++i)
      for (var k = 0; k < 7; ++k) HEAP32[(out >> 2) + 7 * i + k] = lines[i][k];
    return count;
  },

  // A plane of coverage to draw in, turned by angle about the origin.
  web_text_plane: function (width, height, originX, originY, angle) {
    Module.web.text.plane(width, height, originX, originY, angle);
  },
  // A line of text (UTF-8 bytes) with its baseline starting at (x, y).
  web_text_line: function (family, em, weight, italic, strike, utf8, length, x, y) {
    Module.web.text.line(UTF8ToString(family), em, weight, italic, strike, HEAPU8.subarray(utf8, utf8 + length), x, y);
  },
  web_text_box: function (x, y, width, height) { Module.web.text.box(x, y, width, height); },
  // The plane's coverage into out (width x height bytes).
  web_text_take: function (out) { Module.web.text.take(HEAPU8, out); },

  // ---- Pictures of the system's windows ----

  web_picture_open: function () { return Module.web.pictures.open(); },
  web_picture_close: function (id) { Module.web.pictures.close(id); },
  web_picture_resize: function (id, width, height) { Module.web.pictures.get(id).resize(width, height); },
  web_picture_fill: function (id, x, y, width, height, rgb) { Module.web.pictures.get(id).fill(x, y, width, height, rgb); },
  web_picture_polygon: function (id, points, count, fill, outline) {
    Module.web.pictures.get(id).polygon(HEAPF64.subarray(points >> 3, (points >> 3) + 2 * count), fill, outline);
  },
  web_picture_circle: function (id, x, y, radius, fill, outline) {
    Module.web.pictures.get(id).circle(x, y, radius, fill, outline);
  },
  web_picture_lines: function (id, lines, count, width, rgb) {
    var at = lines >> 3, all = [];
    for (var i = 0; i < count; ++i) {
      var n = HEAPF64[at++], line = [];
      for (var k = 0; k < n; ++k, at += 2) line.push([HEAPF64[at], HEAPF64[at + 1]]);
      all.push(line);
    }
    Module.web.pictures.get(id).lines(all, width, rgb);
  },
  web_picture_measure: function (family, pixels, bold, utf8, length, wrap, out) {
    var size = Module.web.pictures.measure(UTF8ToString(family), pixels, bold, UTF8ToString(utf8, length), wrap);
    HEAP32[out >> 2] = size[0];
    HEAP32[(out >> 2) + 1] = size[1];
  },
  web_picture_text: function (id, family, pixels, bold, utf8, length, x, y, width, height, align, rgb, centre) {
    Module.web.pictures.get(id).text(UTF8ToString(family), pixels, bold, UTF8ToString(utf8, length), x, y, width,
                                     height, align, rgb, centre);
  },
  web_picture_pixels: function (id, out) { Module.web.pictures.get(id).pixels(HEAPU8.subarray(out)); },

  // ---- Windows ----

  // Shows (or updates) a window of the program over the page: a caption with
  // title and, under it, width x height pixels of 0x00RRGGBB words; at (x, y)
  // of the screen, or centred when x is below 0. modal: it takes all input.
  web_show_window: function (id, title, x, y, pixels, width, height, modal) {
    Module.web.windows.show(id, UTF8ToString(title), x, y, HEAPU8.subarray(pixels, pixels + width * height * 4),
                            width, height, modal);
  },
  web_close_window: function (id) { Module.web.windows.close(id); },

  // ---- Text conversion ----

  // Shift-JIS (code page 932) bytes to UTF-8 in out (room for max bytes);
  // returns the length, or -1 when it does not fit.
  web_sjis_to_utf8: function (sjis, length, out, max) {
    var text = Module.web.sjis.decode(HEAPU8.subarray(sjis, sjis + length));
    var need = lengthBytesUTF8(text);
    if (need + 1 > max) return -1;
    stringToUTF8(text, out, max);
    return need;
  },

  // The Shift-JIS form of one character (a UTF-8 sequence): its 1 or 2 bytes in
  // out, or 0 when it has none.
  web_sjis_of: function (utf8, length, out) {
    var code = Module.web.sjis.encode(UTF8ToString(utf8, length));
    if (code < 0) return 0;
    if (code < 0x100) { HEAPU8[out] = code; return 1; }
    HEAPU8[out] = code >> 8; HEAPU8[out + 1] = code & 0xFF;
    return 2;
  },
});
