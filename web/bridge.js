// The page's side of the browser build: starts the game (one tab at a time), and gives it
// the browser's services: speech synthesis, the share sheet, sound unlocked by the first
// touch, the service worker, and Module.drive, the headless driver's protocol.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const say = (text) => { status.textContent = text; status.style.display = text ? "flex" : "none"; };

  const Module = (window.Module = {
    canvas,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: (text) => { if (text) say(text); },
    // The page's clock when the game's first frame was shown (the game sets it).
    firstFrameMs: null,
  });

  // --- speech: a voice of the locale, else of its language, else the default ---------
  const synth = window.speechSynthesis;
  const voiceFor = (locale) => {
    if (!synth) return null;
    const voices = synth.getVoices();
    const want = (locale || "").replace("_", "-").toLowerCase();
    const language = want.split("-")[0];
    return voices.find((v) => v.lang.toLowerCase() === want) ||
           voices.find((v) => v.lang.toLowerCase().split(/[-_]/)[0] === language) || null;
  };
  Module.valomirSpeech = {
    speak(text, locale) {
      if (!synth || typeof SpeechSynthesisUtterance === "undefined") return -1;
      const utterance = new SpeechSynthesisUtterance(text);
      utterance.lang = locale || "en-US";
      const voice = voiceFor(locale);
      if (voice) utterance.voice = voice;
      synth.speak(utterance);
      return 0;
    },
    // 1 when a text was cut off.
    stop() {
      if (!synth) return 0;
      const cut = synth.speaking ? 1 : 0;
      synth.cancel();
      return cut;
    },
    speaking() { return !!synth && (synth.speaking || synth.pending); },
    voiceFor(locale) { const v = voiceFor(locale); return v ? v.name : ""; },
  };

  // --- sharing: the share sheet where there is one, else the clipboard ----------------
  Module.valomirShare = (text) => {
    if (navigator.share) {
      navigator.share({ text }).catch(() => {
        if (navigator.clipboard) navigator.clipboard.writeText(text).catch(() => {});
      });
    } else if (navigator.clipboard) {
      navigator.clipboard.writeText(text).catch(() => {});
    }
  };

  // --- the notice service: named by notices.json, a file served beside the game --------
  // Only the maker's server decides where notices come from: the address is read from a
  // file next to this script (written when the site is built or served), never from the
  // page's own address, so a link with a query cannot point the game elsewhere. Only the
  // two notice settings are taken, and only as http or https addresses.
  const noticeFile = new URL("notices.json", document.currentScript.src).href;
  // A slow or missing file never holds the game back for long: it then starts without.
  const noticeWait = new AbortController();
  setTimeout(() => noticeWait.abort(), 3000);
  Module.valomirSiteSettings = fetch(noticeFile, { cache: "no-store", credentials: "same-origin",
                                                   signal: noticeWait.signal })
    .then((answer) => (answer.ok ? answer.json() : null))
    .then((file) => {
      const settings = {};
      for (const key of ["pathNotification", "URL_IMAGE"]) {
        const value = file && file[key];
        if (typeof value === "string" && /^https?:\/\/[^\s]+$/i.test(value)) settings[key] = value;
      }
      return settings;
    })
    .catch(() => ({}));

  // --- sound: browsers keep audio suspended until the player touches the page ---------
  const unlock = () => {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === "suspended") sdl.audioContext.resume();
    if (synth && synth.paused) synth.resume();
    canvas.focus();
  };
  for (const type of ["pointerdown", "touchend", "keydown"]) {
    window.addEventListener(type, unlock, { capture: true, passive: true });
  }

  // --- the headless driver's protocol: one JSON request in, its answer out ------------
  Module.drive = (request) => {
    const line = typeof request === "string" ? request : JSON.stringify(request);
    return JSON.parse(Module.ccall("valomirDrive", "string", ["string"], [line]));
  };
  // Where an object of the scene is, in CSS pixels of the page (null when it is not shown).
  Module.where = (name) => {
    const answer = Module.ccall("valomirWhere", "string", ["string"], [name]);
    if (!answer) return null;
    const [x, y] = answer.split(" ").map(Number);
    const box = canvas.getBoundingClientRect();
    return { x: box.left + (x * box.width) / canvas.width, y: box.top + (y * box.height) / canvas.height };
  };
  Module.synced = () => (Module.valomirSync ? Module.valomirSync.done : 0);
  Module.syncing = () => !!(Module.valomirSync && (Module.valomirSync.running || Module.valomirSync.again));

  Module.postRun = [() => say("")];
  // --- one tab at a time: a second tab would overwrite the first one's progress --------
  const start = () => {
    const script = document.createElement("script");
    script.src = "game.js";
    script.async = true;
    document.body.appendChild(script);
  };
  if (navigator.locks) {
    // Waits for the lock rather than giving up at once: a reloaded page's lock is let go
    // a moment after the new page asks, and a closed second tab hands the game over.
    let granted = false;
    const waiting = setTimeout(() => {
      if (!granted) say("Valomir is already open in another tab. It starts here once it is closed there.");
    }, 1000);
    navigator.locks.request("valomir-progress", () => {
      granted = true;
      clearTimeout(waiting);
      say("Loading Valomir…");
      start();
      return new Promise(() => {});  // held while this page lives
    });
  } else {
    start();
  }

  // --- offline: the service worker keeps every file of this version ------------------
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("sw.js").catch((e) => console.warn("service worker:", e));
    });
  }
})();
