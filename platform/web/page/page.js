// The page around a program of the library built for the web (NAME.html with
// NAME.js and NAME.wasm): it reads the program's options from the address,
// starts the program, shows its frames in the canvas at the largest whole
// scale, hands it the input, plays its sound, keeps its data folder in the
// browser's storage and says in one line what went wrong or that it ended.
(function () {
  'use strict';

  var program = document.body.getAttribute('data-program');
  var title = document.title;
  var canvas = document.getElementById('screen');
  var line = document.getElementById('line');
  var windowsLayer = document.getElementById('windows');
  var test = window.morivelTest || {};  // what browser tests set before the page loads

  function say(text) {
    line.textContent = text;
    line.hidden = !text;
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    say('This browser cannot run WebAssembly, which ' + title + ' needs.');
    return;
  }

  // ---- The program's options: ?tick=20&frames=700 is --tick=20 --frames=700;
  // args= is the argument text (?args=/c) ----

  function argumentsFromAddress() {
    var options = [], words = [];
    var query = location.search.replace(/^\?/, '');
    query.split('&').forEach(function (pair) {
      if (!pair) return;
      var eq = pair.indexOf('=');
      var name = decodeURIComponent((eq < 0 ? pair : pair.slice(0, eq)).replace(/\+/g, ' '));
      var value = eq < 0 ? null : decodeURIComponent(pair.slice(eq + 1).replace(/\+/g, ' '));
      if (name === 'args') words = words.concat((value || '').split(' ').filter(Boolean));
      else options.push(value === null ? '--' + name : '--' + name + '=' + value);
    });
    // "--" ends the options: the argument text may start with a dash.
    return words.length ? options.concat(['--'], words) : options;
  }

  // ---- The screen: the largest whole scale that fits, in device pixels ----

  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var w = canvas.width, h = canvas.height;
    var room = Math.min(window.innerWidth * ratio / w, window.innerHeight * ratio / h);
    var scale = room >= 1 ? Math.floor(room) : room;
    canvas.style.width = (w * scale / ratio) + 'px';
    canvas.style.height = (h * scale / ratio) + 'px';
    canvas.classList.toggle('smooth', room < 1);
  }
  window.addEventListener('resize', fit);
  fit();

  // The screen pixel under a point of the page (outside the canvas too).
  function screenPoint(clientX, clientY) {
    var r = canvas.getBoundingClientRect();
    return [Math.floor((clientX - r.left) * canvas.width / r.width),
            Math.floor((clientY - r.top) * canvas.height / r.height)];
  }

  // ---- Keys: the virtual-key codes the desktop gives. Letters and digits
  // follow the layout (the key's character), other keys their position ----

  var VK = {
    Enter: 0x0D, NumpadEnter: 0x0D, Escape: 0x1B, Backspace: 0x08, Tab: 0x09, Space: 0x20,
    Minus: 0xBD, Equal: 0xBB, BracketLeft: 0xDB, BracketRight: 0xDD, Backslash: 0xDC,
    Semicolon: 0xBA, Quote: 0xDE, Backquote: 0xC0, Comma: 0xBC, Period: 0xBE, Slash: 0xBF,
    IntlBackslash: 0xE2, IntlRo: 0xE2, KanaMode: 0xF2, IntlYen: 0xDC, Convert: 0x1C, NonConvert: 0x1D,
    Lang1: 0x15, CapsLock: 0x14, PrintScreen: 0x2C, ScrollLock: 0x91, Pause: 0x13,
    Insert: 0x2D, Home: 0x24, PageUp: 0x21, Delete: 0x2E, End: 0x23, PageDown: 0x22,
    ArrowRight: 0x27, ArrowLeft: 0x25, ArrowDown: 0x28, ArrowUp: 0x26,
    NumLock: 0x90, NumpadDivide: 0x6F, NumpadMultiply: 0x6A, NumpadSubtract: 0x6D, NumpadAdd: 0x6B,
    NumpadDecimal: 0x6E, NumpadComma: 0x6C, NumpadEqual: 0xBB, NumpadClear: 0x0C, ContextMenu: 0x5D,
    ControlLeft: 0x11, ControlRight: 0x11, ShiftLeft: 0x10, ShiftRight: 0x10, AltLeft: 0x12, AltRight: 0x12,
    MetaLeft: 0x5B, MetaRight: 0x5C, OSLeft: 0x5B, OSRight: 0x5C,
    // Media and application keys, with the codes Windows gives them.
    Sleep: 0x5F, BrowserBack: 0xA6, BrowserForward: 0xA7, BrowserRefresh: 0xA8, BrowserStop: 0xA9,
    BrowserSearch: 0xAA, BrowserFavorites: 0xAB, BrowserHome: 0xAC, AudioVolumeMute: 0xAD,
    VolumeMute: 0xAD, AudioVolumeDown: 0xAE, VolumeDown: 0xAE, AudioVolumeUp: 0xAF, VolumeUp: 0xAF,
    MediaTrackNext: 0xB0, MediaTrackPrevious: 0xB1, MediaStop: 0xB2, MediaPlayPause: 0xB3,
    LaunchMail: 0xB4, MediaSelect: 0xB5, LaunchApp1: 0xB6, LaunchApp2: 0xB7,
  };
  var KeyWithoutCode = 0xFF;

  function virtualKey(e) {
    var code = e.code || '';
    var numpad = code.indexOf('Numpad') === 0;
    if (!numpad && e.key && e.key.length === 1) {
      var c = e.key.toUpperCase();
      if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c.charCodeAt(0);
    }
    var m;
    if ((m = /^Key([A-Z])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^Digit([0-9])$/.exec(code))) return m[1].charCodeAt(0);
    if ((m = /^F([0-9]+)$/.exec(code)) && +m[1] >= 1 && +m[1] <= 24) return 0x70 + (+m[1]) - 1;
    if ((m = /^Numpad([0-9])$/.exec(code))) return 0x60 + (+m[1]);
    return VK.hasOwnProperty(code) ? VK[code] : KeyWithoutCode;
  }

  // ---- Input for the program, queued until it takes it ----

  var web = {
    // The program's milliseconds of running, between its waits for the browser.
    programMs: 0,
    runningSince: 0,
    // A wait begins: wakeUp, wrapped to note when the program runs again.
    waiting: function (wakeUp) {
      var self = this;
      if (this.runningSince) this.programMs += performance.now() - this.runningSince;
      this.runningSince = 0;
      return function () { self.runningSince = performance.now(); wakeUp(); };
    },
    events: [],
    wake: null,
    instance: null,
    ended: false,
    push: function (kind, a, b, c, d) {
      if (this.ended) return;
      this.events.push([kind, a | 0, b | 0, c | 0, d | 0]);
      if (this.wake) this.wake();
    },
  };
  // Event kinds, as platform/web/events.h has them.
  var KeyDown = 1, KeyUp = 2, Mouse = 3, WindowMouse = 4, Activate = 5, WindowClose = 6;
  var WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202, WM_RBUTTONDOWN = 0x204,
      WM_RBUTTONUP = 0x205, WM_MBUTTONDOWN = 0x207, WM_MBUTTONUP = 0x208;
  var downMessage = [WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN];
  var upMessage = [WM_LBUTTONUP, WM_MBUTTONUP, WM_RBUTTONUP];

  function keyFlags(e) { return (e.repeat ? 1 : 0) | (e.altKey ? 2 : 0) | (e.ctrlKey ? 4 : 0) | (e.shiftKey ? 8 : 0); }
  // Keys the browser keeps: reloading, full screen, its tools, and combinations with Ctrl or Meta.
  function browserKey(e) {
    return e.metaKey || (e.ctrlKey && !e.altKey) || e.code === 'F5' || e.code === 'F11' || e.code === 'F12';
  }

  window.addEventListener('keydown', function (e) {
    gesture();
    if (browserKey(e)) return;
    e.preventDefault();
    web.push(KeyDown, virtualKey(e), keyFlags(e));
  });
  window.addEventListener('keyup', function (e) {
    if (browserKey(e)) return;
    e.preventDefault();
    web.push(KeyUp, virtualKey(e), keyFlags(e));
  });

  // A pointer event for the window under it, else for the screen.
  function pointer(message, clientX, clientY, target) {
    var box = target && target.closest ? target.closest('.window canvas') : null;
    if (box) {
      var r = box.getBoundingClientRect();
      web.push(WindowMouse, +box.getAttribute('data-id'), message,
               Math.floor((clientX - r.left) * box.width / r.width),
               Math.floor((clientY - r.top) * box.height / r.height));
      return;
    }
    var p = screenPoint(clientX, clientY);
    web.push(Mouse, message, p[0], p[1]);
  }
  window.addEventListener('mousemove', function (e) { pointer(WM_MOUSEMOVE, e.clientX, e.clientY, e.target); });
  window.addEventListener('mousedown', function (e) {
    gesture();
    if (e.button <= 2) pointer(downMessage[e.button], e.clientX, e.clientY, e.target);
  });
  window.addEventListener('mouseup', function (e) {
    if (e.button <= 2) pointer(upMessage[e.button], e.clientX, e.clientY, e.target);
  });
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // A touch is the left button.
  var touching = null;
  function touchAt(e, message) {
    var t = e.changedTouches[0];
    pointer(WM_MOUSEMOVE, t.clientX, t.clientY, t.target);
    if (message) pointer(message, t.clientX, t.clientY, t.target);
  }
  window.addEventListener('touchstart', function (e) {
    e.preventDefault();
    gesture();
    if (touching === null) { touching = e.changedTouches[0].identifier; touchAt(e, WM_LBUTTONDOWN); }
  }, { passive: false });
  window.addEventListener('touchmove', function (e) {
    e.preventDefault();
    if (touching === e.changedTouches[0].identifier) touchAt(e, 0);
  }, { passive: false });
  function touchEnd(e) {
    e.preventDefault();
    if (touching !== e.changedTouches[0].identifier) return;
    touching = null;
    touchAt(e, WM_LBUTTONUP);
    gestureEnded();
  }
  window.addEventListener('touchend', touchEnd, { passive: false });
  window.addEventListener('touchcancel', touchEnd, { passive: false });

  // The page hidden or left is the application deactivated.
  function activation() { web.push(Activate, !document.hidden && document.hasFocus() ? 1 : 0); }
  document.addEventListener('visibilitychange', activation);
  window.addEventListener('focus', activation);
  window.addEventListener('blur', activation);

  // ---- The first gesture: sound may start, and the first click goes full screen ----

  var fullScreenAsked = false;
  function gesture() { web.audio.resume(); }
  function gestureEnded() { web.audio.resume(); }
  window.addEventListener('click', function () {
    web.audio.resume();
    if (fullScreenAsked || web.ended) return;
    fullScreenAsked = true;
    var root = document.documentElement;
    if (root.requestFullscreen) root.requestFullscreen().catch(function () {});
  });

  // ---- Frames ----

  var context2d = canvas.getContext('2d');
  // FNV-1a over 32-bit words: tests compare frames by it.
  function hashWords(words) {
    var h = 0x811C9DC5;
    for (var i = 0; i < words.length; ++i) h = Math.imul(h ^ words[i], 0x01000193);
    return h >>> 0;
  }
  web.hashWords = hashWords;
  web.hashes = [];
  var image = null, imageBuffer = null, imagePointer = 0;
  web.frames = 0;
  web.firstFrameAt = 0;

  web.showFrame = function (heap, pointer, width, height, areas, done) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fit();
    }
    if (!image || imageBuffer !== heap.buffer || imagePointer !== pointer || image.width !== width ||
        image.height !== height) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4), width, height);
      imageBuffer = heap.buffer;
      imagePointer = pointer;
    }
    requestAnimationFrame(function () {
      for (var i = 0; i < areas.length; ++i) {
        var a = areas[i];
        if (a[2] > a[0] && a[3] > a[1]) context2d.putImageData(image, 0, 0, a[0], a[1], a[2] - a[0], a[3] - a[1]);
      }
      web.frames += 1;
      if (!web.firstFrameAt) web.firstFrameAt = performance.now();
      if (test.hashFrames) web.hashes.push(hashWords(new Uint32Array(heap.buffer, pointer, width * height)));
      done();
    });
  };

  web.setTitle = function (text) {
    if (text) title = text;
    document.title = title + (web.ended ? ' (ended)' : '');
  };

  // ---- Gamepads: the lowest free number at connection, kept until it is
  // unplugged. Standard controllers' buttons in the order A, B, X, Y, the
  // shoulders, Back, Start, the stick clicks, then the rest; the D-pad steers ----

  var pads = [null, null];  // Gamepad.index of joysticks 0 and 1
  var standardOrder = [0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 16, 6, 7];
  function gamepads() { return navigator.getGamepads ? navigator.getGamepads() : []; }
  // Read once a display frame at most: each read is a snapshot of every pad.
  var padsRead = -1, padsPresent = {};
  function refreshPads() {
    if (padsRead === web.frames) return padsPresent;
    padsRead = web.frames;
    var list = gamepads();
    var present = {};
    for (var i = 0; i < list.length; ++i) if (list[i] && list[i].connected) present[list[i].index] = list[i];
    for (var id = 0; id < 2; ++id) if (pads[id] !== null && !present[pads[id]]) pads[id] = null;
    Object.keys(present).forEach(function (index) {
      index = +index;
      if (pads[0] === index || pads[1] === index) return;
      if (pads[0] === null) pads[0] = index;
      else if (pads[1] === null) pads[1] = index;
    });
    padsPresent = present;
    return present;
  }
  function pressed(b) { return b && (typeof b === 'object' ? b.pressed : b > 0.5); }
  web.gamepad = function (id) {
    var present = refreshPads();
    var pad = pads[id] === null ? null : present[pads[id]];
    if (!pad) return null;
    var x = pad.axes.length >= 2 ? pad.axes[0] : 0, y = pad.axes.length >= 2 ? pad.axes[1] : 0;
    var buttons = 0, b = pad.buttons;
    if (pad.mapping === 'standard') {
      if (pressed(b[14])) x = -1;
      if (pressed(b[15])) x = 1;
      if (pressed(b[12])) y = -1;
      if (pressed(b[13])) y = 1;
      var order = standardOrder.slice();
      for (var k = 17; k < b.length; ++k) order.push(k);
      order.forEach(function (index, bit) { if (bit < 32 && pressed(b[index])) buttons |= 1 << bit; });
    } else {
      for (var j = 0; j < b.length && j < 32; ++j) if (pressed(b[j])) buttons |= 1 << j;
    }
    return { x: Math.max(-1, Math.min(1, x)), y: Math.max(-1, Math.min(1, y)), buttons: buttons >>> 0 };
  };

  // ---- Sound: the mixed frames the program writes, played through Web
  // Audio once a gesture lets the page make sound ----

  web.audio = (function () {
    var context = null, node = null, rate = 0;
    var ring = null, head = 0, tail = 0, capacity = 0;  // stereo frames
    var played = 0, underruns = 0;
    var quietSince = 0;  // while the context cannot run: when frames were last counted as played
    var blockedTold = false;
    var tap = test.audioTap ? [] : null;
    function queued() { return (tail - head + capacity) % capacity; }
    function countQuiet() {
      var now = performance.now();
      var frames = Math.floor((now - quietSince) * rate / 1000);
      if (frames <= 0) return;
      quietSince += frames * 1000 / rate;
      played += frames;
      var drop = Math.min(frames, queued());
      head = (head + drop) % capacity;
    }
    function running() { return context && context.state === 'running'; }
    function process(e) {
      var left = e.outputBuffer.getChannelData(0), right = e.outputBuffer.getChannelData(1);
      var n = left.length, have = Math.min(n, queued());
      for (var i = 0; i < have; ++i) {
        left[i] = ring[2 * head];
        right[i] = ring[2 * head + 1];
        head = (head + 1) % capacity;
      }
      for (var j = have; j < n; ++j) left[j] = right[j] = 0;
      // A block the mix did not fill, once it has begun: a gap.
      if (have < n && played > 0) underruns += 1;
      played += have;
      if (tap && have) tap.push(Float32Array.from(left.subarray(0, have)), Float32Array.from(right.subarray(0, have)));
    }
    return {
      open: function (wanted) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) {
          say('This browser gives the page no sound; it runs without.');
          return false;
        }
        try {
          context = new Context({ sampleRate: wanted });
        } catch (err) {
          say('The browser gives this page no sound (' + err.message + '); it runs without.');
          return false;
        }
        rate = context.sampleRate;
        capacity = rate * 4;
        ring = new Float32Array(2 * capacity);
        node = context.createScriptProcessor(1024, 0, 2);
        node.onaudioprocess = process;
        node.connect(context.destination);
        quietSince = performance.now();
        if (context.state !== 'running') this.resume();
        return true;
      },
      rate: function () { return rate; },
      resume: function () {
        if (!context || running()) return;
        context.resume().then(function () {
          if (!running()) return;
          if (blockedTold) say('');
          blockedTold = false;
        }, function (err) {
          if (context) say("The browser blocks this page's sound (" + err.message + ").");
          blockedTold = true;
        });
      },
      write: function (samples) {
        var frames = samples.length / 2;
        for (var i = 0; i < frames; ++i) {
          if (queued() === capacity - 1) head = (head + 1) % capacity;  // the oldest goes
          ring[2 * tail] = samples[2 * i] / 32768;
          ring[2 * tail + 1] = samples[2 * i + 1] / 32768;
          tail = (tail + 1) % capacity;
        }
      },
      played: function () {
        if (context && !running()) countQuiet();
        else quietSince = performance.now();
        return played;
      },
      close: function () {
        if (node) node.disconnect();
        if (context) context.close();
        context = node = null;
      },
      tap: function () { return tap; },
      underruns: function () { return underruns; },
      state: function () { return context ? context.state : 'none'; },
    };
  })();

  // ---- Text: the IPA fonts served with the page, loaded at their first use ----

  var fontFiles = { IPAGothic: 'ipag.ttf', IPAPGothic: 'ipagp.ttf', IPAMincho: 'ipam.ttf', IPAPMincho: 'ipamp.ttf' };
  web.text = (function () {
    var loading = {};
    var plane = document.createElement('canvas');
    var pen = plane.getContext('2d', { willReadFrequently: true });
    var utf8 = new TextDecoder('utf-8'), encoder = new TextEncoder();
    var size = [0, 0];
    function font(family, em, weight, italic) {
      return (italic ? 'italic ' : '') + weight + ' ' + em + 'px "' + family + '"';
    }
    return {
      load: function (family) {
        if (!fontFiles[family]) return Promise.resolve();
        if (!loading[family]) {
          var face = new FontFace(family, 'url(fonts/' + fontFiles[family] + ')');
          loading[family] = face.load().then(function (f) { document.fonts.add(f); }, function () {
            say('The font ' + family + ' could not be downloaded; text is drawn with another.');
          });
        }
        return loading[family];
      },
      metrics: function (family, em, weight, italic) {
        pen.setTransform(1, 0, 0, 1, 0, 0);
        pen.font = font(family, em, weight, italic);
        var m = pen.measureText('x');
        var sample = pen.measureText('abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ');
        return [m.fontBoundingBoxAscent, m.fontBoundingBoxDescent, sample.width / 52];
      },
      // Seven numbers for each line: its first and end byte, width and ink box.
      lines: function (family, em, weight, italic, bytes, wrap) {
        pen.setTransform(1, 0, 0, 1, 0, 0);
        pen.font = font(family, em, weight, italic);
        var text = utf8.decode(bytes);
        return breakLines(text, wrap, function (s) { return pen.measureText(s).width; }).map(function (line) {
          var s = text.slice(line[0], line[1]), m = pen.measureText(s);
          var first = encoder.encode(text.slice(0, line[0])).length;
          return [first, first + encoder.encode(s).length, Math.round(m.width), Math.floor(-m.actualBoundingBoxLeft),
                  Math.floor(-m.actualBoundingBoxAscent), Math.ceil(m.actualBoundingBoxRight),
                  Math.ceil(m.actualBoundingBoxDescent)];
        });
      },
      plane: function (width, height, originX, originY, angle) {
        if (plane.width < width || plane.height < height) {
          plane.width = Math.max(plane.width, width);
          plane.height = Math.max(plane.height, height);
        }
        size = [width, height];
        pen.setTransform(1, 0, 0, 1, 0, 0);
        pen.clearRect(0, 0, width, height);
        pen.translate(originX, originY);
        pen.rotate(-angle);
        pen.fillStyle = '#000';
        pen.textBaseline = 'alphabetic';
        pen.textAlign = 'left';
      },
      line: function (family, em, weight, italic, strike, bytes, x, y) {
        var text = utf8.decode(bytes);
        pen.font = font(family, em, weight, italic);
        pen.fillText(text, x, y);
        if (strike) pen.fillRect(x, y - Math.round(em * 0.3), pen.measureText(text).width, Math.max(1, Math.round(em / 20)));
      },
      box: function (x, y, width, height) { pen.fillRect(x, y, width, height); },
      // The browser's text is always smooth (Canvas 2D draws no monochrome
      // text): the plane holds its coverage.
      take: function (heap, out) {
        var data = pen.getImageData(0, 0, size[0], size[1]).data;
        for (var i = 0, n = size[0] * size[1]; i < n; ++i) heap[out + i] = data[4 * i + 3];
      },
    };
  })();

  // The lines of a text as [start, end) of its characters (UTF-16 units):
  // each line feed ends one, and with wrap above 0 a line ends before it
  // would pass wrap pixels: after a blank, between East Asian characters (not
  // before closing marks nor after opening ones), else between any two.
  var noStart = '、。，．・：；？！゛゜ヽヾゝゞ々ー）］｝」』】〕〉》〙〗〟’”｠»…‥,.:;?!)]}>';
  var noEnd = '（［｛「『【〔〈《〘〖〝‘“｟«([{<';
  function breakLines(text, wrap, width) {
    var lines = [];
    var paragraphs = text.split('\n'), at = 0;
    paragraphs.forEach(function (p, index) {
      var start = at, end = at + p.length;
      at = end + 1;
      if (index === paragraphs.length - 1 && p.length === 0 && index > 0) return;  // after a last line feed
      if (wrap <= 0 || start === end) { lines.push([start, end]); return; }
      var chars = Array.from(p), offsets = [start];
      chars.forEach(function (c, i) { offsets.push(offsets[i] + c.length); });
      var first = 0;
      while (first < chars.length) {
        var fit = first + 1, lastBreak = -1;
        for (var k = first + 1; k <= chars.length; ++k) {
          var piece = text.slice(offsets[first], offsets[k]).replace(/ +$/, '');
          if (k > first + 1 && width(piece) > wrap) break;
          fit = k;
          if (k < chars.length) {
            var before = chars[k - 1], after = chars[k];
            var wide = before.codePointAt(0) >= 0x2E80 || after.codePointAt(0) >= 0x2E80;
            if (before === ' ' || (wide && after !== ' ' && noStart.indexOf(after) < 0 && noEnd.indexOf(before) < 0))
              lastBreak = k;
          }
        }
        var cut = fit >= chars.length ? chars.length : lastBreak > first ? lastBreak : fit;
        // Blanks at the break belong to the line that ends there.
        while (cut < chars.length && chars[cut] === ' ') cut += 1;
        lines.push([offsets[first], offsets[cut]]);
        first = cut;
      }
    });
    if (!lines.length) lines.push([0, 0]);
    return lines;
  }

  // ---- Shift-JIS (code page 932), as the browser's decoder reads it ----

  web.sjis = (function () {
    var decoder = new TextDecoder('shift_jis');
    var table = null;  // character -> code, made at the first encoding
    function makeTable() {
      table = new Map();
      for (var b = 0x20; b < 0x80; ++b) table.set(String.fromCharCode(b), b);
      for (var k = 0xA1; k <= 0xDF; ++k) table.set(decoder.decode(new Uint8Array([k])), k);
      var leads = [];
      for (var lead = 0x81; lead <= 0xFC; ++lead) if (lead <= 0x9F || lead >= 0xE0) leads.push(lead);
      leads.forEach(function (lead) {
        for (var trail = 0x40; trail <= 0xFC; ++trail) {
          if (trail === 0x7F) continue;
          var c = decoder.decode(new Uint8Array([lead, trail]));
          if (c.length && c !== '\uFFFD' && !table.has(c)) table.set(c, (lead << 8) | trail);
        }
      });
    }
    return {
      decode: function (bytes) { return decoder.decode(bytes); },
      encode: function (c) {
        if (!table) makeTable();
        return table.has(c) ? table.get(c) : -1;
      },
    };
  })();

  // ---- The pictures of the system's windows, drawn as on the desktop ----

  web.pictures = (function () {
    var all = {}, next = 1;
    var measurer = document.createElement('canvas').getContext('2d');
    function css(rgb) { return '#' + (0x1000000 + (rgb >>> 0)).toString(16).slice(1); }
    function font(family, pixels, bold) { return (bold ? 'bold ' : '') + pixels + 'px "' + (family || 'IPAPGothic') + '"'; }
    function lineHeight(g) {
      var m = g.measureText('x');
      return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
    }
    // The text's lines (wrapped to wrap pixels when above 0), their widths and height.
    function layout(g, text, wrap) {
      var lines = breakLines(text, wrap, function (s) { return g.measureText(s).width; }).map(function (l) {
        return text.slice(l[0], l[1]).replace(/\n$/, '');
      });
      var widths = lines.map(function (l) { return Math.ceil(g.measureText(l).width); });
      return { lines: lines, widths: widths, width: Math.max.apply(null, [0].concat(widths)),
               step: lineHeight(g), height: lines.length * lineHeight(g) };
    }
    function Picture() {
      this.canvas = document.createElement('canvas');
      this.g = this.canvas.getContext('2d', { willReadFrequently: true });
    }
    Picture.prototype = {
      resize: function (w, h) { this.canvas.width = w; this.canvas.height = h; },
      fill: function (x, y, w, h, rgb) { this.g.fillStyle = css(rgb); this.g.fillRect(x, y, w, h); },
      path: function (fill, outline, width) {
        var g = this.g;
        g.fillStyle = css(fill);
        g.fill();
        if (outline >= 0) { g.strokeStyle = css(outline); g.lineWidth = width || 1; g.stroke(); }
      },
      polygon: function (p, fill, outline) {
        var g = this.g;
        g.beginPath();
        for (var i = 0; i < p.length; i += 2) (i ? g.lineTo : g.moveTo).call(g, p[i], p[i + 1]);
        g.closePath();
        this.path(fill, outline);
      },
      circle: function (x, y, r, fill, outline) {
        this.g.beginPath();
        this.g.arc(x, y, r, 0, 2 * Math.PI);
        this.path(fill, outline);
      },
      lines: function (lines, width, rgb) {
        var g = this.g;
        g.beginPath();
        lines.forEach(function (line) { line.forEach(function (p, i) { (i ? g.lineTo : g.moveTo).call(g, p[0], p[1]); }); });
        g.strokeStyle = css(rgb);
        g.lineWidth = width;
        g.stroke();
      },
      text: function (family, pixels, bold, text, x, y, w, h, align, rgb, centre) {
        var g = this.g;
        g.font = font(family, pixels, bold);
        var laid = layout(g, text, 0), squeeze = 1;
        // A line a little too wide for a one-line box is narrowed rather than broken.
        if (laid.lines.length === 1 && h < 2 * laid.step && laid.width > w && laid.width * 0.8 <= w) squeeze = w / laid.width;
        else if (laid.width > w) laid = layout(g, text, w);
        var top = centre ? y + Math.floor((h - laid.height) / 2) : y;
        g.save();
        g.beginPath();
        g.rect(x, y, w, h);
        g.clip();
        g.fillStyle = css(rgb);
        g.textBaseline = 'top';
        laid.lines.forEach(function (line, i) {
          var lw = laid.widths[i] * squeeze;
          var left = squeeze < 1 || align === 0 ? x : align === 1 ? x + Math.floor((w - lw) / 2) : x + w - lw;
          g.save();
          g.translate(left, top + i * laid.step);
          g.scale(squeeze, 1);
          g.fillText(line, 0, 0);
          g.restore();
        });
        g.restore();
      },
      pixels: function (out) {
        var w = this.canvas.width, h = this.canvas.height;
        var d = this.g.getImageData(0, 0, w, h).data;
        for (var i = 0, n = w * h; i < n; ++i) {
          // 0x00RRGGBB words, little-endian.
          out[4 * i] = d[4 * i + 2];
          out[4 * i + 1] = d[4 * i + 1];
          out[4 * i + 2] = d[4 * i];
          out[4 * i + 3] = 0;
        }
      },
    };
    return {
      open: function () { all[next] = new Picture(); return next++; },
      close: function (id) { delete all[id]; },
      get: function (id) { return all[id]; },
      measure: function (family, pixels, bold, text, wrap) {
        measurer.font = font(family, pixels, bold);
        var laid = layout(measurer, text, wrap);
        return [laid.width, laid.height];
      },
    };
  })();

  // ---- The program's windows over the page: dialogs and message boxes ----

  web.windows = (function () {
    var shown = {};
    return {
      show: function (id, caption, x, y, pixels, width, height, modal) {
        var w = shown[id];
        if (!w) {
          w = shown[id] = document.createElement('div');
          w.className = 'window';
          w.innerHTML = '<div class="caption"><span></span><button type="button" aria-label="close">×</button></div><canvas></canvas>';
          w.querySelector('button').addEventListener('click', function (e) {
            e.stopPropagation();
            web.push(WindowClose, id);
          });
          w.querySelector('canvas').setAttribute('data-id', id);
          windowsLayer.appendChild(w);
        }
        w.classList.toggle('modal', !!modal);
        windowsLayer.classList.toggle('modal', Object.keys(shown).some(function (k) {
          return shown[k].classList.contains('modal');
        }));
        w.querySelector('span').textContent = caption;
        var box = w.querySelector('canvas');
        if (box.width !== width || box.height !== height) { box.width = width; box.height = height; }
        var picture = new ImageData(width, height);
        var d = picture.data;
        for (var i = 0, n = width * height; i < n; ++i) {
          // 0x00RRGGBB words, little-endian: B, G, R, 0.
          d[4 * i] = pixels[4 * i + 2];
          d[4 * i + 1] = pixels[4 * i + 1];
          d[4 * i + 2] = pixels[4 * i];
          d[4 * i + 3] = 255;
        }
        box.getContext('2d').putImageData(picture, 0, 0);
        var ratio = window.devicePixelRatio || 1, scale = Math.max(1, Math.floor(ratio)) / ratio;
        box.style.width = width * scale + 'px';
        box.style.height = height * scale + 'px';
        if (x < 0) {
          w.style.left = w.style.top = '50%';
          w.style.transform = 'translate(-50%, -50%)';
        } else {
          var r = canvas.getBoundingClientRect();
          w.style.transform = '';
          w.style.left = (r.left + x * r.width / canvas.width) + 'px';
          w.style.top = (r.top + y * r.height / canvas.height) + 'px';
        }
      },
      close: function (id) {
        var w = shown[id];
        if (!w) return;
        delete shown[id];
        w.remove();
        windowsLayer.classList.toggle('modal', Object.keys(shown).some(function (k) {
          return shown[k].classList.contains('modal');
        }));
      },
      closeAll: function () { Object.keys(shown).forEach(this.close.bind(this)); },
    };
  })();

  // ---- The data folder in the browser's storage (IndexedDB) ----

  var storing = false, storeAgain = false;
  web.stored = 0;  // how many times the folder has been stored
  web.store = function () {
    if (storing) { storeAgain = true; return; }
    var module = web.instance;
    if (!module) return;
    storing = true;
    module.FS.syncfs(false, function (err) {
      storing = false;
      if (err) say('The browser did not keep the saved files (' + err + ').');
      else web.stored += 1;
      if (storeAgain) { storeAgain = false; web.store(); }
    });
  };

  // After a file of the data folder opened for writing is closed, and after
  // one is removed or renamed, the folder is stored.
  function keepChanges(FS) {
    function inData(path) { return typeof path === 'string' && path.indexOf('/data/') === 0; }
    var close = FS.close, unlink = FS.unlink, rename = FS.rename;
    FS.close = function (stream) {
      var wrote = (stream.flags & 3) !== 0 && inData(stream.path);
      var result = close.apply(FS, arguments);
      if (wrote) web.store();
      return result;
    };
    FS.unlink = function (path) {
      var result = unlink.apply(FS, arguments);
      if (inData(path)) web.store();
      return result;
    };
    FS.rename = function (from, to) {
      var result = rename.apply(FS, arguments);
      if (inData(from) || inData(to)) web.store();
      return result;
    };
  }

  // ---- Start, end and start again ----

  var compiled = null;  // the WebAssembly module, compiled once

  function start() {
    web.ended = false;
    web.events.length = 0;
    web.frames = 0;
    web.firstFrameAt = 0;
    web.hashes = [];
    web.programMs = 0;
    web.runningSince = performance.now();
    web.setTitle('');
    say('');
    var factory = window['morivel_' + program];
    var settings = {
      arguments: argumentsFromAddress(),
      web: web,
      print: function (text) { console.log(text); (web.output = web.output || []).push(text); },
      printErr: function (text) { console.warn(text); (web.errors = web.errors || []).push(text); },
      instantiateWasm: function (imports, ready) {
        var made = compiled ? WebAssembly.instantiate(compiled, imports).then(function (instance) {
          return { instance: instance, module: compiled };
        }) : fetch(program + '.wasm', { credentials: 'same-origin' }).then(function (response) {
          if (!response.ok) throw new Error('HTTP ' + response.status);
          // A server that does not call it WebAssembly gets it compiled from its bytes.
          if (WebAssembly.instantiateStreaming && /wasm/.test(response.headers.get('Content-Type') || ''))
            return WebAssembly.instantiateStreaming(response, imports);
          return response.arrayBuffer().then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
        });
        made.then(function (result) {
          compiled = result.module;
          ready(result.instance, result.module);
        }, function (err) {
          say('Could not download ' + program + '.wasm (' + err.message + ').');
        });
        return {};
      },
      preRun: [function (module) {
        var FS = module.FS;
        module.ENV = module.ENV || {};
        FS.mkdir('/data');
        FS.mount(module.IDBFS, {}, '/data');
        module.addRunDependency('data');
        FS.syncfs(true, function (err) {
          if (err) say('The browser\'s storage is not available (' + err + '); nothing is kept.');
          // The program's folder (the current one) holds its built-in files.
          var folder = '/data/' + program;
          try { FS.mkdir(folder); } catch (e) {}
          var builtIn = FS.analyzePath('/app').exists ? FS.readdir('/app') : [];
          builtIn.forEach(function (name) {
            if (name === '.' || name === '..') return;
            FS.writeFile(folder + '/' + name, FS.readFile('/app/' + name));
          });
          FS.chdir(folder);
          Object.keys(test.files || {}).forEach(function (path) { FS.writeFile(path, test.files[path]); });
          keepChanges(FS);
          module.removeRunDependency('data');
        });
      }],
      // main runs as an asynchronous call: it yields to the browser on the way.
      onRuntimeInitialized: function () { runMain(this); },
      onAbort: function (what) { ended(-1, String(what)); },
    };
    settings.preRun.unshift(function (module) {
      module.ENV.XDG_DATA_HOME = '/data';
      module.ENV.HOME = '/data';
    });
    web.output = [];
    web.errors = [];
    factory(settings).then(function (module) { web.instance = module; }, function (err) {
      say('The program could not start (' + (err && err.message || err) + ').');
    });
  }

  function runMain(module) {
    var args = [program].concat(argumentsFromAddress());
    var argv = module._malloc(4 * (args.length + 1));
    args.forEach(function (a, i) { module.HEAP32[(argv >> 2) + i] = module.allocateUTF8(a); });
    module.HEAP32[(argv >> 2) + args.length] = 0;
    Promise.resolve(module.ccall('main', 'number', ['number', 'number'], [args.length, argv], { async: true }))
      .then(function (status) { ended(status); }, function (err) {
        console.error(err);
        ended(-1, err && err.message || String(err));
      });
  }

  // The program has returned (why: it stopped on an error).
  function ended(status, why) {
    if (web.ended) return;
    web.ended = true;
    if (web.runningSince) web.programMs += performance.now() - web.runningSince;
    web.runningSince = 0;
    web.status = status;
    web.audio.close();
    web.windows.closeAll();
    web.setTitle('');
    if (document.fullscreenElement && document.exitFullscreen) document.exitFullscreen().catch(function () {});
    fullScreenAsked = false;
    say(title + (why ? ' stopped (' + why + ').' : ' has ended.') + ' Click to start it again.');
  }

  window.addEventListener('click', function () {
    if (web.ended && compiled) start();
  }, true);

  web.restart = start;
  window.morivel = web;

  var script = document.createElement('script');
  script.src = program + '.js';
  script.onload = start;
  script.onerror = function () { say('Could not download ' + program + '.js.'); };
  document.body.appendChild(script);
})();
