// The page's side of the browser back end: the events the program takes at its turns, the
// canvas, the speaker and the saved files. A tap on the canvas is Space, and so is a click when
// Module.clickIsKey is set. Under node the program runs headless in the current directory.
// What the page hosting it may give: Module.takesKey(event) (whether a key is the program's),
// Module.speaker (tone(hz)), Module.onFullScreen, Module.onPaused, Module.onTitle.
if (typeof process === 'object' && typeof window === 'undefined') {
  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir('/host');
    FS.mount(NODEFS, { root: '/' }, '/host');
    FS.chdir('/host' + process.cwd());
  });
}

// Files the page hands over (name to bytes), in the working directory before main.
if (Module.files) {
  Module.preRun = [].concat(Module.preRun || [], function () {
    Module.files.forEach(function (bytes, name) { FS.writeFile(name, bytes); });
  });
}

Module.velmorix = (function () {
  var keys = [], down = 0, pressed = 0, wake = null, timer = 0, resumeQueued = false, frame = false, frameRequest = 0;
  var canvas = null, context = null, image = null, attached = false;
  var hiddenSince = -1, hiddenMs = 0;
  var channel = null;
  var listeners = [];

  function resume() {
    resumeQueued = false;
    timer = 0;
    if (!wake) return;
    var program = wake;
    wake = null;
    try {
      program();
    } catch (e) {
      if (!(e instanceof ExitStatus)) throw e;  // the program's end, already told to the page
    }
  }

  // The program goes on from the message queue, never inside an event handler; a message is
  // a turn that no timer clamps.
  function wakeUp() {
    if (!wake || resumeQueued || !channel) return;
    clearTimeout(timer);
    resumeQueued = true;
    channel.port2.postMessage(0);
  }

  function modifiers(event) {
    var numLock = event.getModifierState ? event.getModifierState('NumLock') : false;
    return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) | (numLock ? 8 : 0);
  }

  function tone(hz) {
    if (Module.speaker) Module.speaker.tone(hz);
  }

  function push(code, text, mods) {
    keys.push({ code: code, text: text, modifiers: mods });
    wakeUp();
  }

  function onKeyDown(event) {
    // A phone's keyboard names no key; what it types comes as input (page/keyboard.js).
    if (event.isComposing || event.keyCode === 229 || event.key === 'Unidentified') return;
    if (event.metaKey || event.defaultPrevented) return;
    if (Module.takesKey && !Module.takesKey(event)) return;
    if (event.altKey && event.code === 'Enter') {
      if (Module.onFullScreen) Module.onFullScreen();
    } else {
      push(event.code, [...event.key].length === 1 ? event.key : '', modifiers(event));
    }
    event.preventDefault();
  }

  function button(event) {
    return event.button === 0 ? 1 : event.button === 2 ? 2 : 0;
  }

  function onMouseDown(event) {
    down |= button(event);
    pressed |= button(event);
    if (Module.clickIsKey && event.button === 0) push('Space', ' ', 0);
    else wakeUp();
  }

  // No mouse events follow, nor a zoom.
  function onTouchStart(event) {
    event.preventDefault();
    push('Space', ' ', 0);
  }

  function onMouseUp(event) {
    down &= ~button(event);
  }

  // Time the page spent hidden, when its timers are throttled, does not count in --stats.
  function onVisibility() {
    var now = performance.now();
    if (document.hidden && hiddenSince < 0) hiddenSince = now;
    if (!document.hidden && hiddenSince >= 0) {
      hiddenMs += now - hiddenSince;
      hiddenSince = -1;
    }
  }

  function paintSoon() {
    frameRequest = requestAnimationFrame(function () {
      frame = true;
      wakeUp();
      paintSoon();
    });
  }

  function listen(target, type, handler) {
    target.addEventListener(type, handler);
    listeners.push([target, type, handler]);
  }

  return {
    attach: function () {
      canvas = Module.canvas;
      if (!canvas || typeof window === 'undefined') return false;
      context = canvas.getContext('2d');
      channel = new MessageChannel();
      channel.port1.onmessage = resume;
      listen(window, 'keydown', onKeyDown);
      listen(canvas, 'mousedown', onMouseDown);
      listen(canvas, 'touchstart', onTouchStart);
      listen(window, 'mouseup', onMouseUp);
      listen(canvas, 'contextmenu', function (event) { event.preventDefault(); });
      listen(document, 'visibilitychange', onVisibility);
      onVisibility();
      attached = true;
      paintSoon();
      return true;
    },
    // Nothing of the page may keep a hold on the program once it has ended: its memory goes.
    detach: function () {
      if (!attached) return;
      attached = false;
      listeners.forEach(function (l) { l[0].removeEventListener(l[1], l[2]); });
      listeners = [];
      cancelAnimationFrame(frameRequest);
      clearTimeout(timer);
      channel.port1.onmessage = null;
      channel.port1.close();
      channel.port2.close();
      channel = null;
      tone(0);
      image = null;
      context = null;
    },
    wait: function (ms, program) {
      wake = program;
      if (keys.length || pressed || frame || ms <= 0) wakeUp();
      else timer = setTimeout(resume, ms);
    },
    takeKey: function () { return keys.shift() || null; },
    // A key from the page's own buttons: a KeyboardEvent.code, or a character with no code.
    press: function (code, text, mods) { if (attached) push(code, text, mods || 0); },
    mouseButtons: function () {
      var buttons = down | pressed;
      pressed = 0;
      return buttons;
    },
    mouseCursor: function (shown) { if (canvas) canvas.style.cursor = shown ? 'default' : 'none'; },
    frameDue: function () {
      var due = frame;
      frame = false;
      return due;
    },
    putFrame: function (rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      if (!image) image = context.createImageData(width, height);
      image.data.set(rgba);
      context.putImageData(image, 0, 0);
      if (Module.onFrame) Module.onFrame(width, height);
    },
    tone: tone,
    paused: function (held) { if (Module.onPaused) Module.onPaused(held); },
    hiddenMs: function () {
      return hiddenMs + (hiddenSince >= 0 ? performance.now() - hiddenSince : 0);
    },
    title: function (title) {
      if (typeof document === 'object') document.title = title;
      if (Module.onTitle) Module.onTitle(title);
    },
    fileWritten: function (name, bytes) { if (Module.onFileWritten) Module.onFileWritten(name, bytes); },
  };
})();
