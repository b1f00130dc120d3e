// The page around the editor: it loads the program (kubrant.js, kubrant.wasm) and its four data
// files, keeps drive C: in the browser's storage, and gives the program its screen, keyboard,
// mouse and speaker through Module.web, which the program's browser frontend calls.
//
// The program runs on the page's one thread. Whenever it waits (for input, for a tune) it is
// suspended and the browser runs: events are queued here and handed over at its next read.
"use strict";

(() => {
  const DATA_FILES = ["KUBRANT.DT1", "KUBRANT.DT2", "KUBRANT.HLP", "KUBRANT.DOC"];
  const DRIVE = "/c";
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const statusLine = document.getElementById("status");
  const fileList = document.getElementById("files");
  const upload = document.getElementById("upload");

  function say(text) { statusLine.textContent = text; }

  // The data files load beside the program, not after it.
  const dataFiles = Promise.all(DATA_FILES.map(async (name) => {
    const response = await fetch("data/" + name);
    if (!response.ok) throw new Error("cannot load " + name + " (" + response.status + ")");
    return [name, new Uint8Array(await response.arrayBuffer())];
  }));

  // ---- the program's devices ----

  // Event kinds and key flags, as the frontend reads them.
  const KEY = 1, BUTTON_DOWN = 2, BUTTON_UP = 3, MOTION = 4, POINTER_LOST = 5, POINTER_GAINED = 6;
  const SHIFT = 1, CTRL = 2, ALT = 4, ALT_GRAPH = 8, NUM_LOCK = 16, REPEAT = 32;
  // The one button bit of a DOM mouse button: left, right, middle.
  const BUTTON_BITS = { 0: 1, 1: 4, 2: 2 };

  class Web {
    constructor() {
      this.context = canvas.getContext("2d", { alpha: false });
      this.image = null;
      this.queue = [];
      this.wake = null;
      this.waiting = false;       // the program is suspended in a wait for input
      this.quietPolls = 0;        // its polls since it last found input, as of its last wait
      this.firstPictureMs = null; // when the first picture of the graphics mode was shown
      this.tones = [];            // every tone the program played: [Hz, ms]
      this.sounded = 0;           // how many of them went to the speaker
      this.audio = null;
      this.audioEnd = 0;
      this.locked = false;
      this.capturing = 0;         // buttons whose click captured the pointer
      this.releasing = false;     // the pointer is given back at the program's request
      this.lastEscapeMs = -1e9;
      this.escapeCheck = null;    // the look for an Esc the browser kept, after the pointer went
      this.running = false;
      this.hasEnded = false;
      this.immediate = new MessageChannel();
      this.immediateDone = [];
      this.immediate.port1.onmessage = () => { const done = this.immediateDone.shift(); if (done) done(); };
      this.listen();
      this.startAudio();
    }

    // The program's side.

    present(pixels, width, height) {
      if (!this.image || this.image.width !== width || this.image.height !== height) {
        canvas.width = width;
        canvas.height = height;
        this.image = new ImageData(width, height);
        layOut();
      }
      this.image.data.set(pixels);
      this.context.putImageData(this.image, 0, 0);
      if (this.firstPictureMs === null && width === 320) {
        this.firstPictureMs = performance.now();
        say("Ready. Click the picture to use the mouse.");
      }
    }

    nextEvent() { return this.queue.shift(); }

    // Resolves when an event arrives or after ms; 0 only lets the browser run once.
    waitForEvent(ms, quietPolls) {
      this.quietPolls = quietPolls;
      if (this.queue.length) return Promise.resolve();
      this.waiting = true;
      return new Promise((resolve) => {
        let timer = null;
        const done = () => {
          if (timer !== null) clearTimeout(timer);
          this.wake = null;
          this.waiting = false;
          resolve();
        };
        this.wake = done;
        if (ms <= 0) {
          this.immediateDone.push(() => { if (this.wake === done) done(); });
          this.immediate.port2.postMessage(0);
        } else {
          timer = setTimeout(done, ms);
        }
      });
    }

    sleep(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

    // Browsers let a page sound only once it has been used; tones before that are not heard.
    sampleRate() { return this.audio && this.audio.state === "running" ? this.audio.sampleRate : 0; }

    // One tone, already rendered; it starts delayMs from now, but never before the last one ends.
    play(samples, sampleRate, delayMs, frequencyHz, durationMs) {
      this.tones.push([frequencyHz, durationMs]);
      if (!this.audio || samples.length === 0) return;
      const buffer = this.audio.createBuffer(1, samples.length, sampleRate);
      buffer.copyToChannel(samples, 0);
      const source = this.audio.createBufferSource();
      source.buffer = buffer;
      source.connect(this.audio.destination);
      const when = Math.max(this.audio.currentTime + Math.max(0, delayMs) / 1000, this.audioEnd);
      source.start(when);
      this.audioEnd = when + samples.length / sampleRate;
      ++this.sounded;
    }

    releasePointer() {
      if (document.pointerLockElement === canvas) {
        this.releasing = true;
        document.exitPointerLock();
      }
    }

    download(bytes, name) { saveBlob(new Blob([bytes], { type: "image/png" }), name); }

    toggleFullscreen() {
      if (document.fullscreenElement) document.exitFullscreen();
      else stage.requestFullscreen().catch(() => {});
    }

    ended(fatalMessage) {
      this.hasEnded = true;
      say(fatalMessage ? "The editor has stopped on the message above. Reload the page to start it again."
                       : "The editor has ended. Reload the page to start it again.");
      storage.persist();
    }

    // The browser's side.

    push(event) {
      const last = this.queue[this.queue.length - 1];
      if (event.kind === MOTION && last && last.kind === MOTION) {
        last.a += event.a;
        last.b += event.b;
      } else {
        this.queue.push(event);
      }
      if (this.wake) this.wake();
    }

    startAudio() {
      if (!this.audio && typeof AudioContext !== "undefined") {
        try { this.audio = new AudioContext(); } catch (e) { this.audio = null; }
      }
      if (this.audio && this.audio.state === "suspended") this.audio.resume().catch(() => {});
    }

    listen() {
      document.addEventListener("keydown", (e) => {
        if (!this.running || this.hasEnded || isFormControl(e.target)) return;
        this.startAudio();
        if (e.key === "Escape") this.lastEscapeMs = performance.now();
        if (e.metaKey) return;
        e.preventDefault();
        const flags = (e.shiftKey ? SHIFT : 0) | (e.ctrlKey ? CTRL : 0) | (e.altKey ? ALT : 0) |
          (e.getModifierState("AltGraph") ? ALT_GRAPH : 0) |
          (e.getModifierState("NumLock") ? NUM_LOCK : 0) | (e.repeat ? REPEAT : 0);
        this.push({ kind: KEY, a: flags, text: e.key + "\n" + e.code });
      });
      canvas.addEventListener("mousedown", (e) => {
        const bit = BUTTON_BITS[e.button];
        if (!bit || !this.running) return;
        e.preventDefault();
        canvas.focus();
        this.startAudio();
        if (document.pointerLockElement !== canvas) {
          // The click that captures the pointer is the page's, not the program's.
          this.capturing |= bit;
          const request = canvas.requestPointerLock();
          if (request && request.catch) request.catch(() => {});
          return;
        }
        this.push({ kind: BUTTON_DOWN, a: bit });
      });
      document.addEventListener("mouseup", (e) => {
        const bit = BUTTON_BITS[e.button];
        if (!bit) return;
        if (this.capturing & bit) {
          this.capturing &= ~bit;
          return;
        }
        if (this.locked) this.push({ kind: BUTTON_UP, a: bit });
      });
      document.addEventListener("mousemove", (e) => {
        if (this.locked) this.push({ kind: MOTION, a: e.movementX, b: e.movementY });
      });
      canvas.addEventListener("contextmenu", (e) => e.preventDefault());
      document.addEventListener("pointerlockchange", () => {
        const locked = document.pointerLockElement === canvas;
        if (locked === this.locked) return;
        this.locked = locked;
        this.push({ kind: locked ? POINTER_GAINED : POINTER_LOST });
        if (locked) {
          say("The mouse drives the editor. Esc or Ctrl+F10 gives the pointer back.");
          return;
        }
        say("Click the picture to use the mouse.");
        // Esc gives the pointer back; should the browser keep that Esc to itself, the program
        // still gets it.
        const asked = this.releasing;
        this.releasing = false;
        if (asked || !document.hasFocus()) return;
        this.escapeCheck = setTimeout(() => {
          this.escapeCheck = null;
          if (performance.now() - this.lastEscapeMs > 300)
            this.push({ kind: KEY, a: 0, text: "Escape\nEscape" });
        }, 100);
      });
      // Leaving the page ends the editor, so the browser asks first, as the window asks the quit
      // question (browsers ask only once the user has used the page).
      window.addEventListener("beforeunload", (e) => {
        if (!this.running || this.hasEnded) return;
        e.preventDefault();
        e.returnValue = "";
      });
      window.addEventListener("resize", layOut);
      document.addEventListener("fullscreenchange", layOut);
    }
  }

  function isFormControl(target) {
    return target instanceof HTMLInputElement || target instanceof HTMLButtonElement ||
      target instanceof HTMLAnchorElement || target instanceof HTMLTextAreaElement;
  }

  // The picture at 4:3: the largest whole multiple of 320 x 240 (640 x 480 for the text mode)
  // that fits in device pixels, so columns and rows stay even; a smaller stage gets the largest
  // 4:3 rectangle that fits.
  function layOut() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth * ratio, height = stage.clientHeight * ratio;
    const unitWidth = canvas.width, unitHeight = canvas.width * 3 / 4;
    const factor = Math.floor(Math.min(width / unitWidth, height / unitHeight));
    let w, h;
    if (factor >= 1) {
      w = unitWidth * factor;
      h = unitHeight * factor;
    } else {
      w = Math.min(width, height * 4 / 3);
      h = w * 3 / 4;
    }
    canvas.style.width = w / ratio + "px";
    canvas.style.height = h / ratio + "px";
  }

  function saveBlob(blob, name) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  const web = new Web();

  // ---- drive C: in the browser's storage ----

  const storage = {
    busy: false,
    again: false,
    waiters: [],
    // Writes drive C: to IndexedDB; calls made meanwhile are folded into one more write.
    persist() {
      if (!Module.FS) return;
      if (this.busy) { this.again = true; return; }
      this.busy = true;
      Module.FS.syncfs(false, (error) => {
        this.busy = false;
        if (error) say("Drive C: could not be kept in this browser's storage: " + error);
        if (this.again) { this.again = false; this.persist(); return; }
        listFiles();
        for (const done of this.waiters.splice(0)) done();
      });
    },
    scheduled: false,
    changed() {
      if (this.scheduled) return;
      this.scheduled = true;
      setTimeout(() => { this.scheduled = false; this.persist(); }, 0);
    },
    // Resolves once everything written so far is in the browser's storage.
    settled() {
      if (!this.busy && !this.scheduled) return Promise.resolve();
      return new Promise((resolve) => this.waiters.push(resolve));
    },
  };

  // Every change the program makes on drive C: is kept: files it wrote and closed, renamed or
  // removed.
  function watchDrive(FS) {
    const onDrive = (path) => typeof path === "string" && (path === DRIVE || path.startsWith(DRIVE + "/"));
    const absolute = (path) => (typeof path === "string" && !path.startsWith("/") ? FS.cwd() + "/" + path : path);
    const O_ACCMODE = 3;
    const close = FS.close;
    FS.close = function (stream) {
      const result = close.apply(this, arguments);
      if ((stream.flags & O_ACCMODE) !== 0 && onDrive(stream.path)) storage.changed();
      return result;
    };
    for (const name of ["rename", "unlink", "rmdir", "mkdir"]) {
      const original = FS[name];
      FS[name] = function (path) {
        const result = original.apply(this, arguments);
        if (onDrive(absolute(path))) storage.changed();
        return result;
      };
    }
  }

  function driveFiles() {
    const FS = Module.FS;
    const out = [];
    const walk = (dir, shown) => {
      for (const name of FS.readdir(dir).sort()) {
        if (name === "." || name === "..") continue;
        const path = dir + "/" + name;
        const stat = FS.stat(path);
        if (FS.isDir(stat.mode)) walk(path, shown + name + "\\");
        else if (!name.endsWith(".part")) out.push({ path, name: shown + name, size: stat.size });
      }
    };
    walk(DRIVE, "");
    return out;
  }

  function listFiles() {
    if (!Module.FS) return;
    fileList.replaceChildren();
    for (const file of driveFiles()) {
      const item = document.createElement("li");
      const link = document.createElement("a");
      link.href = "#";
      link.textContent = file.name;
      link.title = "Download " + file.name;
      link.addEventListener("click", (e) => {
        e.preventDefault();
        const bytes = Module.FS.readFile(file.path);
        saveBlob(new Blob([bytes]), file.name.replace(/\\/g, "-"));
      });
      const size = document.createElement("span");
      size.className = "size";
      size.textContent = file.size < 10240 ? file.size + " B" : Math.round(file.size / 1024) + " KB";
      const remove = document.createElement("button");
      remove.textContent = "\u00d7";
      remove.title = "Delete " + file.name + " from drive C:";
      remove.addEventListener("click", () => {
        if (!confirm("Delete " + file.name + " from drive C:?")) return;
        Module.FS.unlink(file.path);
        storage.changed();
      });
      item.append(link, size, remove);
      fileList.append(item);
    }
  }

  // A DOS name for an uploaded file: eight characters of its name, upper case, and the extension.
  function dosName(name, extension) {
    const stem = name.replace(/\.[^.]*$/, "").toUpperCase().replace(/[^A-Z0-9_$~!#%&'(){}@^`-]/g, "");
    return (stem.slice(0, 8) || "UPLOAD") + "." + extension;
  }

  upload.addEventListener("change", async () => {
    const files = Array.from(upload.files);
    upload.value = "";
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const isVox = /\.vox$/i.test(file.name);
      const name = dosName(file.name, "KBR");
      const target = DRIVE + "/" + name;
      if (Module.FS.analyzePath(target).exists && !confirm(name + " is on drive C: already. Replace it?")) continue;
      try {
        const said = isVox ? convertVox(bytes, target) : "";
        if (!isVox) Module.FS.writeFile(target, bytes);
        say(name + " is on drive C:. Open it from the file menu (F9)." +
            (said ? " " + said.split("\n").map((l) => l.replace(/^kubrant-convert: [^:]*: /, ""))
              .map((l) => l.charAt(0).toUpperCase() + l.slice(1) + ".").join(" ") : ""));
      } catch (e) {
        say("Cannot take " + file.name + ": " + (e.message || e));
      }
      storage.changed();
    }
  });

  // kubrant-convert's own conversion, in the program: its exit status and what it said. Called
  // directly rather than through ccall, which would take the suspended program's wait for its own.
  function runConvert(args) {
    const text = args.join("\n");
    const size = Module.lengthBytesUTF8(text) + 1;
    const pointer = Module._malloc(size);
    try {
      Module.stringToUTF8(text, pointer, size);
      const answer = Module.UTF8ToString(Module._kubrant_convert(pointer));
      const split = answer.indexOf("\n");
      return { status: Number(answer.slice(0, split)), said: answer.slice(split + 1).trim() };
    } finally {
      Module._free(pointer);
    }
  }

  // A .vox upload becomes a model as kubrant-convert makes it; one larger than the grid is
  // scaled down to fit only when the user agrees (the command's --fit).
  function convertVox(bytes, target) {
    const source = "/tmp/upload.vox";
    Module.FS.writeFile(source, bytes);
    try {
      let result = runConvert([source, target]);
      const tooLarge = result.said.replace(/^kubrant-convert: [^:]*: /, "").replace(/;? *--fit .*$/s, "");
      if (result.status !== 0 && result.said.includes("--fit") &&
          confirm(tooLarge + ".\n\nScale it down to fit the grid?")) {
        result = runConvert([source, target, "--fit"]);
      }
      if (result.status !== 0) throw new Error(result.said.replace(/^kubrant-convert: [^:]*: /, ""));
      return result.said;
    } finally {
      Module.FS.unlink(source);
    }
  }

  // ---- the program ----

  window.Module = {
    web,
    preRun: [() => {
      const FS = Module.FS;
      FS.mkdir(DRIVE);
      FS.mount(FS.filesystems.IDBFS, {}, DRIVE);
      Module.addRunDependency("drive");
      FS.syncfs(true, (error) => {
        if (error) say("This browser keeps no storage for drive C: (" + error + "); models last until the page is closed.");
        watchDrive(FS);
        listFiles();
        Module.removeRunDependency("drive");
      });
      FS.mkdir("/data");
      Module.addRunDependency("data");
      dataFiles.then((files) => {
        for (const [name, bytes] of files) FS.writeFile("/data/" + name, bytes);
        Module.removeRunDependency("data");
      }, (error) => say("The editor cannot start: " + error.message));
      Object.assign(Module.ENV, { KUBRANT_VIDEO: "web", KUBRANT_DATA: "/data", KUBRANT_DRIVES: "C=" + DRIVE });
      FS.chdir(DRIVE);
    }],
    onRuntimeInitialized() { web.running = true; canvas.focus(); },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => say("The editor stopped: " + what),
  };

  // Offline once loaded.
  if ("serviceWorker" in navigator) navigator.serviceWorker.register("offline.js").catch(() => {});

  // For tests and the curious.
  window.kubrant = { web, storage, driveFiles };
  layOut();
})();
