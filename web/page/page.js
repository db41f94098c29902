// The page of the course: loads the compiled course (nimbo.js, nimbo.wasm)
// and NIMBO.HLP, and gives the course's browser host what it asks for
// (Module.page): the picture on the canvas, the key events, the waits, the
// sound through Web Audio (sound.js), the saved modes in the browser's
// storage, and the downloads of the help viewer's F2.
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const aspect = params.has('aspect');
  const soundOff = params.get('sound') === 'off';
  const kStorageKey = 'nimbo.settings';
  const kProgressKey = 'nimbo.progress';

  const area = document.getElementById('area');
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const problem = document.getElementById('problem');
  const context = canvas.getContext('2d', { alpha: false });

  const texts = {
    noWasm: 'Этот браузер не выполняет WebAssembly, поэтому курс в нём не работает. ' +
            'Откройте страницу в другом, более новом браузере.',
    noCourse: 'Курс не загрузился. Проверьте связь с сервером и обновите страницу.',
    noHelp: 'Файл подсказки NIMBO.HLP не загрузился, а без него курс не работает. ' +
            'Проверьте связь с сервером и обновите страницу.',
    stopped: 'Курс остановился из-за ошибки. Обновите страницу, чтобы начать снова.',
    sound: 'Звук включится при первом нажатии клавиши или касании экрана.',
    noStorage: 'Браузер не даёт хранить данные: сохранённые режимы не останутся после ' +
               'перезагрузки страницы.',
    notSaved: 'Режимы не сохранены: браузер не даёт хранить данные.',
    progressNotKept: 'Успехи не сохранены: браузер не даёт хранить данные.',
    ended: 'Курс окончен. Чтобы начать снова, нажмите любую клавишу или коснитесь экрана.',
  };

  function say(text) { note.textContent = text; layout(); }
  function complain(text) { problem.textContent = text; layout(); }

  // --- Waking the course -------------------------------------------------
  // A message to itself runs at once after the browser's pending events; a
  // timer started from it is not stretched by the browser's nesting rule, so
  // a wait ends within a fraction of a millisecond of its time.
  const channel = new MessageChannel();
  const posted = [];
  channel.port1.onmessage = () => { const f = posted.shift(); if (f) f(); };
  function post(f) { posted.push(f); channel.port2.postMessage(0); }

  function sleepUntil(until) {
    return new Promise((resolve) => {
      const step = () => {
        const left = until - performance.now();
        if (left <= 0) resolve();
        else if (left > 2) setTimeout(() => post(step), left - 1.5);
        else post(step);
      };
      post(step);
    });
  }

  let keyWaiter = null;
  function waitKey(until) {
    return new Promise((resolve) => {
      let timer = null;
      const done = () => {
        if (keyWaiter !== done) return;
        keyWaiter = null;
        if (timer !== null) clearTimeout(timer);
        resolve();
      };
      keyWaiter = done;
      if (until >= 0) timer = setTimeout(() => post(done), Math.max(0, until - performance.now()));
    });
  }
  function wakeForKey() { if (keyWaiter) post(keyWaiter); }

  // --- The picture -----------------------------------------------------------
  // The course draws the picture at its size on the canvas: 720 x 400, or
  // resampled where its place is no whole multiple of that; the canvas is
  // then scaled by whole factors only.
  let image = null, imageAt = 0;
  let firstFrameMs = null;
  function draw(pointer, width, height) {
    const heap = Module.HEAPU8;
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = null;
    }
    if (!image || imageAt !== pointer || image.data.buffer !== heap.buffer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, width * height * 4),
                            width, height);
      imageAt = pointer;
    }
    context.putImageData(image, 0, 0);
    if (firstFrameMs === null) {
      firstFrameMs = performance.now();
      canvas.style.visibility = 'visible';
      layout();  // the picture's size on the canvas, now that the course runs
    }
  }

  // The largest whole scale that fits, centred on black (the course's own
  // placing of the window host), in the screen's device pixels.
  function layout() {
    if (!ready) return;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.floor(area.clientWidth * ratio), height = Math.floor(area.clientHeight * ratio);
    const at = Module._nimbo_place(width, height, aspect ? 1 : 0) >> 2;
    const [x, y, w, h] = Module.HEAP32.subarray(at, at + 4);
    canvas.style.left = x / ratio + 'px';
    canvas.style.top = y / ratio + 'px';
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
  }
  window.addEventListener('resize', layout);
  if (window.ResizeObserver) new ResizeObserver(layout).observe(area);

  function bell() {
    document.body.classList.add('bell');
    setTimeout(() => document.body.classList.remove('bell'), 120);
  }

  // --- Sound (sound.js) ----------------------------------------------------------
  const sound = window.NimboSound({
    off: soundOff,
    started: () => { if (note.textContent === texts.sound) say(''); },
  });
  const { audio, toneLog, tone, tonesEnd, makeTonePlayer } = sound;
  const startAudio = sound.start;

  // --- Storage and downloads --------------------------------------------------
  function storedSettings(out, size) {
    let kept;
    try {
      kept = window.localStorage.getItem(kStorageKey);
    } catch (e) {
      complain(texts.noStorage);
      return -1;
    }
    if (!kept || kept.length !== size * 2 || !/^[0-9a-f]+$/.test(kept)) return 0;
    for (let i = 0; i < size; ++i) Module.HEAPU8[out + i] = parseInt(kept.substr(2 * i, 2), 16);
    return 1;
  }

  function storeSettings(block, size) {
    let hex = '';
    for (let i = 0; i < size; ++i) hex += Module.HEAPU8[block + i].toString(16).padStart(2, '0');
    try {
      window.localStorage.setItem(kStorageKey, hex);
      return 1;
    } catch (e) {
      complain(texts.notSaved);
      return 0;
    }
  }

  // The learner's progress file, kept as its text.
  function keptProgress() {
    try {
      return window.localStorage.getItem(kProgressKey);
    } catch (e) {
      return null;
    }
  }
  function storedProgressSize() {
    const kept = keptProgress();
    return kept === null ? -1 : new TextEncoder().encode(kept).length;
  }
  function storedProgress(out, size) {
    const bytes = new TextEncoder().encode(keptProgress() || '');
    Module.HEAPU8.set(bytes.subarray(0, size), out);
  }
  function storeProgress(text, size) {
    try {
      if (size < 0) window.localStorage.removeItem(kProgressKey);
      else window.localStorage.setItem(kProgressKey,
          new TextDecoder('utf-8').decode(Module.HEAPU8.slice(text, text + size)));
    } catch (e) {
      complain(texts.progressNotKept);
    }
  }

  const downloads = [];
  function download(name, bytes, size) {
    const data = Module.HEAPU8.slice(bytes, bytes + size);
    downloads.push({ name, text: new TextDecoder('utf-8').decode(data) });
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([data], { type: 'text/plain;charset=utf-8' }));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // --- Keys ---------------------------------------------------------------------
  let ready = false, running = false, ended = false, keySeen = false;

  function withString(text, use) {
    const size = Module.lengthBytesUTF8(text) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(text, at, size);
    try { return use(at); } finally { Module._free(at); }
  }

  function giveKey(code, key, modifiers) {
    const take = withString(code, (c) => withString(key, (k) => Module._nimbo_key(c, k, modifiers)));
    wakeForKey();
    return take !== 0;
  }

  function giveText(text) {
    withString(text, (t) => Module._nimbo_text(t));
    wakeForKey();
  }

  function modifiersOf(e) {
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0) | (e.metaKey ? 8 : 0) |
           (e.getModifierState && e.getModifierState('NumLock') ? 16 : 0) |
           (e.getModifierState && e.getModifierState('AltGraph') ? 32 : 0);
  }

  function restart() { location.reload(); }

  window.addEventListener('keydown', (e) => {
    if (e.target && e.target.id === 'typed') return;  // the value field types for itself
    if (!keySeen) {
      keySeen = true;
      document.body.classList.remove('touch');
      layout();
    }
    startAudio();
    if (ended) {
      if (!e.ctrlKey && !e.metaKey && !/^F(5|11|12)$/.test(e.code)) {
        e.preventDefault();
        restart();
      }
      return;
    }
    if (!running) return;
    if (giveKey(e.code, e.key, modifiersOf(e))) e.preventDefault();
  });
  // Alt let go alone would open the browser's menu on some systems.
  window.addEventListener('keyup', (e) => {
    if (running && (e.code === 'AltLeft' || e.code === 'AltRight')) e.preventDefault();
  });

  window.addEventListener('pointerdown', () => {
    startAudio();
    if (ended) restart();
  });
  // A tap counts as the learner's gesture only when the finger lifts.
  window.addEventListener('pointerup', startAudio);

  // The on-screen keys, for a screen without a keyboard.
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches)
    document.body.classList.add('touch');
  for (const button of document.querySelectorAll('#touch button[data-code]')) {
    button.addEventListener('pointerdown', (e) => {
      e.preventDefault();
      if (running) giveKey(button.dataset.code, button.dataset.key, Number(button.dataset.mods || 0));
    });
  }
  const typed = document.getElementById('typed');
  function typeValue() {
    if (running && typed.value) {
      giveText(typed.value);
      giveKey('Enter', 'Enter', 0);
    }
    typed.value = '';
  }
  document.getElementById('type-it').addEventListener('pointerdown', (e) => {
    e.preventDefault();
    typeValue();
  });
  typed.addEventListener('keydown', (e) => {
    if (e.key === 'Enter') {
      e.preventDefault();
      typeValue();
    }
  });

  function screenBytes() {
    if (!ready) return null;
    const at = Module._nimbo_cells();
    return at ? Array.from(Module.HEAPU8.subarray(at, at + 4000)) : null;
  }

  function ended_(fatalLine) {
    running = false;
    ended = true;
    tonesEnd();
    say((fatalLine ? fatalLine.trim() + ' ' : '') + texts.ended);
  }

  const page = {
    draw, waitKey, sleepUntil, bell, tone, tonesEnd, storedSettings, storeSettings, download,
    storedProgressSize, storedProgress, storeProgress,
    yieldToBrowser: () => new Promise((resolve) => post(resolve)),
    soundWanted: () => !soundOff,
    ended: ended_,
    // What the page's tests read.
    screenBytes, toneLog, downloads, audio, makeTonePlayer,
    firstFrameMs: () => firstFrameMs,
    state: () => (ended ? 'ended' : running ? 'running' : 'loading'),
  };

  function fail(text) {
    running = false;
    document.body.classList.add('failed');
    complain(text);
  }

  if (typeof WebAssembly !== 'object') {
    fail(texts.noWasm);
    return;
  }
  const helpFile = fetch('NIMBO.HLP').then((r) => {
    if (!r.ok) throw new Error(r.status);
    return r.arrayBuffer();
  });
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: () => fail(texts.stopped),
    onRuntimeInitialized: () => {
      helpFile.then((bytes) => {
        Module.FS.mkdir('/nimbo');
        Module.FS.writeFile('/nimbo/NIMBO.HLP', new Uint8Array(bytes));
        ready = true;
        running = true;
        layout();
        if (!soundOff && !audio.context) say(texts.sound);
        Module.callMain([]);
      }, () => fail(texts.noHelp));
    },
  };
  const script = document.createElement('script');
  script.src = 'nimbo.js';
  script.onerror = () => fail(texts.noCourse);
  document.body.appendChild(script);
})();
