// The page around the game: the loading bar while the script, the wasm and
// the data arrive, the question to turn an upright phone, sound unlocked at
// the first touch (browsers keep it silent until then), and the browser's
// back gesture or key as the game's back key. window.tapquest lets the page
// (and the browser test) read the game: its state, where an object shows,
// and the time its frames take.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const loadingText = document.getElementById('loading-text');
  const message = document.getElementById('message');
  const messageText = document.getElementById('message-text');
  document.getElementById('message-button').addEventListener('click', () => location.reload());

  function show(text, button) {
    messageText.textContent = text;
    document.getElementById('message-button').hidden = !button;
    loading.classList.add('done');
    message.hidden = false;
  }

  // The back gesture and key leave the page through its history: one entry
  // of the page's own takes them, and each one is the game's back key.
  function takeBack() {
    history.pushState({ tapquest: true }, '');
    window.addEventListener('popstate', () => {
      Module._tapquest_back();
      history.pushState({ tapquest: true }, '');
    });
  }

  // After a touch the browser also sends the mouse events of a click; the
  // game would take them for a second tap (a second tap on what the hero
  // walks to calls the walk off). Touches keep their default off.
  for (const type of ['touchstart', 'touchend'])
    document.getElementById('canvas').addEventListener(type, (event) => event.preventDefault(), { passive: false });

  // Browsers start sound suspended until the page is touched.
  function unlockSound() {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') context.resume();
  }
  for (const type of ['pointerdown', 'touchend', 'keydown'])
    window.addEventListener(type, unlockSound, { capture: true, passive: true });

  function text(pointer) {
    return pointer ? Module.UTF8ToString(pointer) : null;
  }

  window.tapquest = {
    ready: false,
    menuAfterMs: null,
    state: () => JSON.parse(text(Module._tapquest_state())),
    scene: () => JSON.parse(text(Module._tapquest_scene())),
    object: (path) => JSON.parse(Module.ccall('tapquest_object', 'string', ['string'], [path])),
    paths: (prefix) => JSON.parse(Module.ccall('tapquest_paths', 'string', ['string'], [prefix])),
    where: (path) => JSON.parse(Module.ccall('tapquest_where', 'string', ['string'], [path])),
    worldPoint: (x, y) => JSON.parse(text(Module._tapquest_world_point(x, y))),
    timing: () => JSON.parse(text(Module._tapquest_timing())),
    // Whether a save is still on its way into the browser's storage.
    storing: () => Module.tapquestPersistPending ? Module.tapquestPersistPending() : false,
  };

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    // emscripten reports the download as "Downloading data... (done/total)".
    setStatus: (status) => {
      const parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(status || '');
      if (parts) {
        const share = Math.min(1, Number(parts[1]) / Math.max(1, Number(parts[2])));
        fill.style.width = (share * 100).toFixed(1) + '%';
        loadingText.textContent = 'Loading… ' + Math.round(share * 100) + '%';
      } else if (status) {
        loadingText.textContent = status.replace('...', '…');
      }
    },
    tapquestStarted: () => {
      fill.style.width = '100%';
      loading.classList.add('done');
      window.tapquest.ready = true;
      // The page's clock starts as the browser begins to open it.
      window.tapquest.menuAfterMs = Math.round(performance.now());
      console.log('tapquest: started after ' + window.tapquest.menuAfterMs + ' ms');
      takeBack();
    },
    tapquestFailed: (why) => show('The game could not start: ' + why, false),
    tapquestEnded: () => show('Thanks for playing.', true),
  };
  window.addEventListener('error', (event) => {
    if (!window.tapquest.ready) show('The game could not start: ' + event.message, false);
  });
})();
