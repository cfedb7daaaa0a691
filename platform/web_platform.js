// The parts of the browser platform (platform/web_platform.cpp) that
// Emscripten's HTML5 API does not offer: the canvas itself, the frame's
// return to the browser, waiting for an event, the page's dialogs, the
// Fullscreen API with its answer, Pointer Lock asked again at a user gesture,
// and the working folder's new files offered as downloads.
//
// The page may give, on Module:
//   canvasContainer          the element that holds the canvas (else the body)
//   showMessageBox(box)      {caption, text, buttons: 'ok'|'yesno', icon:
//                            'error'|'warning'|'question'|'information'} ->
//                            a promise of 'ok', 'yes' or 'no'
//   offerDownload(name, bytes)  a file the program wrote, as a Uint8Array
//   onFrame(count)           after each frame the program presents
//   frameSync                'animation' (the default: one frame for each of
//                            the browser's) or 'none' (as fast as it can
//                            draw them, each finished before the next; the
//                            browser still shows one for each of its own)
// and it gets Module.holdFrames() and Module.stepFrames(n), which stop the
// program after its next frame and let it draw n more (promises that settle
// once it is stopped again), and Module.releaseFrames().

mergeInto(LibraryManager.library, {
  $WebPlatform__deps: ['$FS', '$GL'],
  $WebPlatform: {
    canvas: null,
    waiting: null,        // the wake-up of a program that waits for an event
    frames: 0,
    holding: false,
    stepsLeft: 0,
    held: null,           // the wake-up of a program stopped after a frame
    heldSettles: [],      // promises waiting for it to stop
    channel: null,
    onePixel: new Uint8Array(4),
    offered: {},          // name -> time of the working folder's files already offered
    pointerWanted: false,
    pointerGivenBack: false,
    pointerAsking: false,
    gestureListener: null,

    container: function() {
      return Module['canvasContainer'] || document.body;
    },

    // The files of the working folder that are new or have changed since
    // the last look; a file the program wrote in a frame is whole by the end
    // of it.
    offerNewFiles: function() {
      var folder = FS.cwd();
      var names;
      try {
        names = FS.readdir(folder);
      } catch (e) {
        return;
      }
      for (var i = 0; i < names.length; ++i) {
        var name = names[i];
        if (name === '.' || name === '..') continue;
        var path = (folder === '/' ? '' : folder) + '/' + name;
        var stat;
        try {
          stat = FS.stat(path);
        } catch (e) {
          continue;
        }
        if (!FS.isFile(stat.mode)) continue;
        var time = stat.mtime.getTime() + ':' + stat.size;
        if (WebPlatform.offered[name] === time) continue;
        WebPlatform.offered[name] = time;
        var bytes = FS.readFile(path);
        if (Module['offerDownload']) Module['offerDownload'](name, bytes);
      }
    },

    afterFrame: function(wakeUp) {
      WebPlatform.frames++;
      WebPlatform.offerNewFiles();
      if (Module['onFrame']) Module['onFrame'](WebPlatform.frames);
      if (WebPlatform.holding) {
        if (WebPlatform.stepsLeft > 0) WebPlatform.stepsLeft--;
        if (WebPlatform.stepsLeft === 0) {
          WebPlatform.held = wakeUp;
          var settles = WebPlatform.heldSettles;
          WebPlatform.heldSettles = [];
          settles.forEach(function(settle) { settle(WebPlatform.frames); });
          return;
        }
      }
      WebPlatform.nextFrame(wakeUp);
    },

    nextFrame: function(wakeUp) {
      if (Module['frameSync'] === 'none') {
        // The frame's drawing is done before the next begins (reading a pixel
        // waits for it, where finish() need not), so that the count is one of
        // frames drawn, not only of frames asked for.
        if (GL.currentContext) {
          var gl = GL.currentContext.GLctx;
          gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, WebPlatform.onePixel);
        }
        if (!WebPlatform.channel) {
          WebPlatform.channel = new MessageChannel();
          WebPlatform.channel.port1.onmessage = function() {
            var wake = WebPlatform.channelWake;
            WebPlatform.channelWake = null;
            if (wake) wake();
          };
        }
        WebPlatform.channelWake = wakeUp;
        WebPlatform.channel.port2.postMessage(0);
      } else {
        requestAnimationFrame(function() { wakeUp(); });
      }
    },

    askForPointer: function() {
      var canvas = WebPlatform.canvas;
      if (!canvas || !WebPlatform.pointerWanted || WebPlatform.pointerGivenBack || WebPlatform.pointerAsking ||
          WebPlatform.boxOpen ||
          document.pointerLockElement === canvas || !canvas.requestPointerLock) return;
      WebPlatform.pointerAsking = true;
      var asked;
      try {
        asked = canvas.requestPointerLock();
      } catch (e) {
        asked = Promise.reject(e);
      }
      Promise.resolve(asked).then(function() {
        WebPlatform.pointerAsking = false;
      }, function() {
        // Refused without a user gesture: asked again at the next one.
        WebPlatform.pointerAsking = false;
      });
    },

    onPointerLockChange: function() {
      var locked = WebPlatform.canvas && document.pointerLockElement === WebPlatform.canvas;
      // The user took the pointer back (Esc, or the browser's own way) while
      // the program holds it.
      if (!locked && WebPlatform.pointerWanted && !WebPlatform.boxOpen) WebPlatform.pointerGivenBack = true;
    },

    onGesture: function(event) {
      if (event.type === 'mousedown' && WebPlatform.canvas && event.target === WebPlatform.canvas)
        WebPlatform.pointerGivenBack = false;
      WebPlatform.askForPointer();
    },

    boxOpen: false,
    endWatched: false,

    // The program's main function, once it has gone back to the browser, no
    // longer returns to the code that called it, which would end the
    // program; it returns at the end of the wake-up that runs its last
    // part, and ends the program there, as a return from main does.
    watchForEnd: function() {
      if (WebPlatform.endWatched) return;
      WebPlatform.endWatched = true;
      queueMicrotask(function() {
        if (!Asyncify.currData) {
          WebPlatform.endWatched = false;
          return;
        }
        Asyncify.whenDone().then(function(code) {
          try {
            exit(code);
          } catch (e) {
            if (!(e instanceof ExitStatus)) throw e;
          }
        });
      });
    },
  },

  web_platform_start__deps: ['$WebPlatform'],
  web_platform_start: function() {
    document.addEventListener('pointerlockchange', WebPlatform.onPointerLockChange);
    WebPlatform.gestureListener = WebPlatform.onGesture;
    // Listened for before the program's own handlers, so that a refused lock
    // is asked for again inside the gesture.
    window.addEventListener('mousedown', WebPlatform.gestureListener, true);
    window.addEventListener('keydown', WebPlatform.gestureListener, true);
    Module['holdFrames'] = function() {
      WebPlatform.holding = true;
      WebPlatform.stepsLeft = 0;
      if (WebPlatform.held) return Promise.resolve(WebPlatform.frames);
      return new Promise(function(settle) { WebPlatform.heldSettles.push(settle); });
    };
    Module['stepFrames'] = function(count) {
      WebPlatform.holding = true;
      var stopped = new Promise(function(settle) { WebPlatform.heldSettles.push(settle); });
      WebPlatform.stepsLeft = Math.max(1, count | 0);
      var wake = WebPlatform.held;
      WebPlatform.held = null;
      if (wake) WebPlatform.nextFrame(wake);
      return stopped;
    };
    Module['releaseFrames'] = function() {
      WebPlatform.holding = false;
      WebPlatform.stepsLeft = 0;
      var wake = WebPlatform.held;
      WebPlatform.held = null;
      if (wake) WebPlatform.nextFrame(wake);
    };
  },

  web_platform_stop__deps: ['$WebPlatform'],
  web_platform_stop: function() {
    WebPlatform.offerNewFiles();
    WebPlatform.pointerWanted = false;
    if (document.pointerLockElement) document.exitPointerLock();
    document.removeEventListener('pointerlockchange', WebPlatform.onPointerLockChange);
    window.removeEventListener('mousedown', WebPlatform.gestureListener, true);
    window.removeEventListener('keydown', WebPlatform.gestureListener, true);
  },

  web_create_canvas__deps: ['$WebPlatform'],
  web_create_canvas: function(cssWidth, cssHeight, bufferWidth, bufferHeight, fullscreen) {
    var container = WebPlatform.container();
    if (!container || WebPlatform.canvas) return 0;
    var canvas = document.createElement('canvas');
    canvas.id = 'canvas';
    canvas.tabIndex = 0;
    canvas.width = bufferWidth;
    canvas.height = bufferHeight;
    canvas.style.width = cssWidth + 'px';
    canvas.style.height = cssHeight + 'px';
    canvas.style.visibility = 'hidden';
    canvas.className = fullscreen ? 'fullscreen' : 'window';
    canvas.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    container.appendChild(canvas);
    WebPlatform.canvas = canvas;
    WebPlatform.askForPointer();
    return 1;
  },

  web_show_canvas__deps: ['$WebPlatform'],
  web_show_canvas: function() {
    if (WebPlatform.canvas) WebPlatform.canvas.style.visibility = 'visible';
  },

  web_remove_canvas__deps: ['$WebPlatform'],
  web_remove_canvas: function() {
    var canvas = WebPlatform.canvas;
    if (!canvas) return;
    if (document.pointerLockElement === canvas) document.exitPointerLock();
    canvas.remove();
    WebPlatform.canvas = null;
  },

  web_focus_canvas__deps: ['$WebPlatform'],
  web_focus_canvas: function() {
    if (WebPlatform.canvas) WebPlatform.canvas.focus({preventScroll: true});
  },

  web_canvas_rect__deps: ['$WebPlatform'],
  web_canvas_rect: function(rect) {
    var box = WebPlatform.canvas ? WebPlatform.canvas.getBoundingClientRect() : {left: 0, top: 0, width: 0, height: 0};
    HEAPF64[(rect >> 3) + 0] = box.left;
    HEAPF64[(rect >> 3) + 1] = box.top;
    HEAPF64[(rect >> 3) + 2] = box.width;
    HEAPF64[(rect >> 3) + 3] = box.height;
  },

  web_fullscreen_enabled: function() {
    return document.fullscreenEnabled ? 1 : 0;
  },

  web_enter_fullscreen__deps: ['$WebPlatform'],
  web_enter_fullscreen: function(refusal, refusalSize) {
    return Asyncify.handleSleep(function(wakeUp) {
      WebPlatform.watchForEnd();
      var container = WebPlatform.container();
      var asked;
      try {
        asked = container.requestFullscreen({navigationUI: 'hide'});
      } catch (e) {
        asked = Promise.reject(e);
      }
      Promise.resolve(asked).then(function() {
        wakeUp(document.fullscreenElement === container ? 1 : 0);
      }, function(error) {
        stringToUTF8(String(error && error.message || error), refusal, refusalSize);
        wakeUp(0);
      });
    });
  },

  web_leave_fullscreen: function() {
    if (document.fullscreenElement && document.exitFullscreen) {
      document.exitFullscreen().catch(function() {});
    }
  },

  web_swap__deps: ['$WebPlatform'],
  web_swap: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      WebPlatform.watchForEnd();
      WebPlatform.afterFrame(wakeUp);
    });
  },

  web_wait__deps: ['$WebPlatform'],
  web_wait: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      WebPlatform.watchForEnd();
      WebPlatform.waiting = wakeUp;
    });
  },

  web_wake__deps: ['$WebPlatform'],
  web_wake: function() {
    // Called from the program's event handlers: the program wakes once
    // they have returned to the browser.
    var wake = WebPlatform.waiting;
    if (!wake) return;
    WebPlatform.waiting = null;
    setTimeout(wake, 0);
  },

  web_message_box__deps: ['$WebPlatform'],
  web_message_box: function(caption, text, yesNo, icon) {
    var box = {
      caption: UTF8ToString(caption),
      text: UTF8ToString(text),
      buttons: yesNo ? 'yesno' : 'ok',
      icon: ['information', 'error', 'warning', 'question', 'information'][icon] || 'information',
    };
    return Asyncify.handleSleep(function(wakeUp) {
      WebPlatform.watchForEnd();
      // The pointer must be seen to press a button.
      WebPlatform.boxOpen = true;
      if (document.pointerLockElement) document.exitPointerLock();
      var answered = function(answer) {
        WebPlatform.boxOpen = false;
        WebPlatform.askForPointer();
        wakeUp(answer === 'yes' ? 6 : answer === 'no' ? 7 : 1);
      };
      var shown;
      if (Module['showMessageBox']) {
        shown = Promise.resolve(Module['showMessageBox'](box));
      } else if (yesNo) {
        shown = Promise.resolve(window.confirm(box.caption + '\n\n' + box.text) ? 'yes' : 'no');
      } else {
        window.alert(box.caption + '\n\n' + box.text);
        shown = Promise.resolve('ok');
      }
      shown.then(answered, function() { answered(yesNo ? 'no' : 'ok'); });
    });
  },

  web_hold_pointer__deps: ['$WebPlatform'],
  web_hold_pointer: function(hold) {
    WebPlatform.pointerWanted = !!hold;
    if (hold) {
      WebPlatform.askForPointer();
    } else {
      WebPlatform.pointerGivenBack = false;
      if (WebPlatform.canvas && document.pointerLockElement === WebPlatform.canvas) document.exitPointerLock();
    }
  },

  web_pointer_given_back__deps: ['$WebPlatform'],
  web_pointer_given_back: function() {
    return WebPlatform.pointerGivenBack ? 1 : 0;
  },

  web_hide_cursor__deps: ['$WebPlatform'],
  web_hide_cursor: function(hidden) {
    if (WebPlatform.canvas) WebPlatform.canvas.style.cursor = hidden ? 'none' : '';
  },

  web_page_has_focus: function() {
    return document.hasFocus() ? 1 : 0;
  },

  web_device_pixel_ratio: function() {
    return window.devicePixelRatio || 1;
  },
});
