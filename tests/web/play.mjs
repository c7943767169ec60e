// The browser build in headless Chromium (Debian's, driven by puppeteer-core): the page
// loads and draws; from the start screen, a whole game of each of the four modes is played
// by taps on the canvas (mode 1 on the number pad), then the daily challenge (taps and keys)
// and the statistics, the coins checked after each summary; the coins are still there after
// a reload, the service worker serves the whole game with the network off, and the page
// follows a wide window. The browser's services, in a page of their own: speech through
// speechSynthesis in the player's language, sharing through the Web Share API and else the
// clipboard, links in a new tab with noopener, and a notice fetched from the local notice
// server. Writes the screenshots docs/screenshots/web-*.png and the figures (JSON) named by
// --figures.
//
//   node play.mjs --base http://127.0.0.1:PORT/ --shots DIR --figures FILE --notices FILE
// The server serves build/web: the game at site/, the blank SDL canvas page at floor/; its
// notices.json names the notice server whose notices file is --notices (rewritten here).
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

const arg = (name, fallback) => {
  const i = process.argv.indexOf(name);
  return i > 0 ? process.argv[i + 1] : fallback;
};
const base = arg("--base");
const shots = arg("--shots", ".");
const figuresFile = arg("--figures", "");
const siteDir = arg("--site", "");
const noticesFile = arg("--notices", "");
const gameUrl = new URL("site/", base).href;
const floorUrl = new URL("floor/", base).href;

let failures = 0;
const check = (ok, what) => {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
};

const chromium = process.env.CHROMIUM ||
  execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
const args = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync"];
// Chromium refuses to start as root with its sandbox on; a player is never root.
if (process.getuid?.() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "valomir-web-"));
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args,
  userDataDir: profile });
const figures = {};

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
async function until(page, fn, arg, what, timeout = 15000) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 50 }, arg);
    return true;
  } catch (e) {
    check(false, `${what} (waited ${timeout} ms)`);
    return false;
  }
}
const drive = (page, request) => page.evaluate((r) => Module.drive(r), request);
const scene = async (page) => (await drive(page, { cmd: "scene" })).scene;
const pref = async (page, key) => (await drive(page, { cmd: "pref", key })).int;
const shown = (page, name) => page.evaluate((n) => {
  const g = Module.drive({ cmd: "get", name: n });
  return g.ok && g.active && g.interactable !== false ? Module.where(n) : null;
}, name);
// A tap (touch start and end) on the centre of the named button, once it is shown.
async function tap(page, name) {
  const deadline = Date.now() + 15000;
  while (Date.now() < deadline) {
    const at = await shown(page, name);
    if (at) {
      await page.touchscreen.tap(at.x, at.y);
      return true;
    }
    await sleep(50);
  }
  return check(false, `the button ${name} to tap was shown`);
}
// Waits until nothing moves (no frame drawn for 300 ms): a screen's opening effects slide
// its buttons in, and a tap aimed at a moving button misses it.
async function settle(page) {
  const draws = () => page.evaluate(() => Module.ccall("valomirDraws", "number", [], []));
  let before = await draws();
  for (let i = 0; i < 30; i++) {
    await sleep(300);
    const after = await draws();
    if (after === before) return;
    before = after;
  }
}
async function waitScene(page, name) {
  return until(page, (n) => Module.drive({ cmd: "scene" }).scene === n, name, `the scene ${name} opened`);
}
// Types a price (in cents) on the number pad by taps, as a player would: "12.50" is 1, 2,
// the point, 5, 0. Returns what the answer box then shows.
async function typeOnPad(page, cents) {
  const typed = (cents / 100).toFixed(2);
  for (const c of typed) await tap(page, c === "." ? "KeyPoint" : `Key${c}`);
  await until(page, (t) => (Module.drive({ cmd: "get", name: "textAnswer" }).text || "").replace(",", ".").includes(t),
              typed, `the pad's taps typed ${typed}`, 5000);
  return (await drive(page, { cmd: "get", name: "textAnswer" })).text || "";
}
async function open(page, url) {
  await page.goto(url, { waitUntil: "load" });
  return until(page, () => Module.firstFrameMs !== null, null, `the first frame of ${url} was shown`);
}

// --- a phone held upright ------------------------------------------------------------
const phone = await browser.newPage();
phone.on("pageerror", (e) => check(false, `no error in the page: ${e.message}`));
await phone.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
// The clipboard is the page's to read and write here, as after a player's permission.
await browser.defaultBrowserContext().overridePermissions(new URL(base).origin,
  ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
if (await open(phone, gameUrl)) {
  const canvas = await phone.evaluate(() => {
    const c = document.getElementById("canvas"), b = c.getBoundingClientRect();
    return { w: c.width, h: c.height, cssW: b.width, cssH: b.height };
  });
  check(canvas.cssW === 390 && canvas.cssH === 844, `the canvas fills the phone's screen (${canvas.cssW}x${canvas.cssH})`);
  check(canvas.w === 780 && canvas.h === 1688, `it draws at the device's pixel ratio (${canvas.w}x${canvas.h})`);
  check(await scene(phone) === "MainScene", "the start screen is up");
  await sleep(1500);
  // An idle screen is not redrawn: once the start screen's opening effects have played
  // (a few seconds), a whole second passes with no frame drawn.
  const draws = () => phone.evaluate(() => Module.ccall("valomirDraws", "number", [], []));
  let idle = false, before = await draws(), after = before;
  for (let i = 0; i < 15 && !idle; i++) {
    await sleep(1000);
    after = await draws();
    idle = after === before;
    before = after;
  }
  check(idle && after > 0, `the idle start screen is not redrawn (${after} frames drawn, then none for a second)`);
  await phone.screenshot({ path: path.join(shots, "web-phone.png") });

  // A whole game by taps in each mode (the price typed on the number pad; four prices; is
  // the shown price the real one; higher or lower), in the first category, each answered
  // right from what the game holds, each ending on the summary with coins paid.
  const priceOf = (text) => Number(((text || "").match(/\d+(?:[.,]\d+)?/) || ["-1"])[0].replace(",", "."));
  const cents = (x) => Math.round(x * 100);
  const shared = [];
  for (const mode of [1, 2, 3, 4]) {
    const coinsBefore = await pref(phone, "game_coins");
    await settle(phone);
    await tap(phone, `ButtonMode${mode}`);
    if (!await waitScene(phone, "GameSceneSelect")) {
      console.log(JSON.stringify((await drive(phone, { cmd: "texts" })).texts.map((t) => t.path + "=" + t.text)));
    }
    if (mode === 1) {
      // The tap's click sound opened the audio device; the touch unlocked it.
      await until(phone, () => !!(Module.SDL2 && Module.SDL2.audioContext), null, "the tap opened the sound device");
      await until(phone, () => Module.SDL2.audioContext.state === "running", null, "the first touch unlocked the sound");
    }
    const category = await phone.evaluate(() => {
      for (const t of Module.drive({ cmd: "texts" }).texts) {
        const m = /\/(ButtonCategory\d+)\//.exec(t.path || "");
        if (m) return m[1];
      }
      return null;
    });
    check(category !== null, `mode ${mode}: a category to choose (${category})`);
    await settle(phone);
    await tap(phone, category);
    await waitScene(phone, "GameSceneGame1");
    for (let question = 1; question <= 10; question++) {
      if (!await until(phone, (q) => Module.drive({ cmd: "get", name: "textNivell" }).text === `${q}/10`,
                       question, `mode ${mode}: question ${question} is asked`)) break;
      const first = { 1: "KeyValidate", 2: "b1" }[mode] || "b1MoreLess";
      await until(phone, (b) => !!Module.where(b), first, "the answer buttons are shown");
      const real = cents((await drive(phone, { cmd: "field", component: "CanvasGame", field: "correctAnswer" })).value);
      let button = null;
      if (mode === 1) {
        const typed = await typeOnPad(phone, real);
        if (cents(priceOf(typed)) === real) button = "KeyValidate";
        else check(false, `mode 1: question ${question}: the pad's taps show the price ("${typed}")`);
      } else if (mode === 2) {
        for (let n = 1; n <= 4 && !button; n++) {
          const label = (await drive(phone, { cmd: "get", path: `Canvas/canvas4Answers/b${n}/Text` })).text;
          if (cents(priceOf(label)) === real) button = `b${n}`;
        }
      } else {
        const shown = cents(priceOf((await drive(phone, { cmd: "get", name: "textAnswer" })).text));
        const yes = mode === 3 ? shown === real : real >= shown;  // "real" / "higher"
        button = yes ? "b1MoreLess" : "b2MoreLess";
      }
      if (button === null) {
        check(false, `mode ${mode}: question ${question} shows its real price`);
        break;
      }
      await tap(phone, button);
      await until(phone, () => Module.drive({ cmd: "field", component: "CanvasGame", field: "isValidate" }).value === true,
                  null, `mode ${mode}: question ${question} was answered by the tap`);
      await tap(phone, "buttonNextFinish");
    }
    await waitScene(phone, "FinishScene");
    const score = Number((await drive(phone, { cmd: "get", name: "textActual" })).text);
    await sleep(1000);
    const coinsAfter = await pref(phone, "game_coins");
    check(score > 0 && coinsAfter > coinsBefore,
          `mode ${mode}: ten questions by taps, the summary shows ${score}, coins ${coinsBefore} -> ${coinsAfter}`);
    if (mode === 1) {
      // Sharing the score from the summary goes to the Web Share API where the browser has it
      // (here a stand-in that records the call).
      await phone.evaluate(() => {
        window.valomirShared = [];
        Object.defineProperty(navigator, "share", { configurable: true, writable: true,
          value: (data) => { window.valomirShared.push(data); return Promise.resolve(); } });
      });
      await settle(phone);
      await tap(phone, "ButtonShareScore");
      await until(phone, () => window.valomirShared.length > 0, null, "the summary's share button calls navigator.share");
      shared.push(...await phone.evaluate(() => window.valomirShared));
      check(shared.length === 1 && /Valomir/.test(shared[0].text || ""),
            `the score is shared through the Web Share API (${JSON.stringify(shared[0])})`);
      // Without the Web Share API the text goes to the clipboard.
      await phone.evaluate(() => Object.defineProperty(navigator, "share", { configurable: true, writable: true, value: undefined }));
    }
    await tap(phone, "ButtonHome");
    await waitScene(phone, "MainScene");
  }
  await until(phone, () => Module.synced() > 0 && !Module.syncing(), null, "the progress was written to IndexedDB");

  // Statistics open by a tap and close by Escape; the daily challenge opens by a tap and is
  // played by taps on the pad (odd questions) and on the keyboard (even ones: the price
  // typed, Return, Return), ending on its own screen.
  await settle(phone);
  await tap(phone, "ButtonStats");
  if (await waitScene(phone, "StatsScene")) check(true, "a tap on Statistics opens them");
  await sleep(300);
  await phone.keyboard.press("Escape");
  await waitScene(phone, "MainScene");
  const coinsBeforeDaily = await pref(phone, "game_coins");
  await settle(phone);
  await tap(phone, "ButtonDaily");
  if (await waitScene(phone, "GameSceneGame1")) {
    for (let question = 1; question <= 10; question++) {
      if (!await until(phone, (q) => Module.drive({ cmd: "get", name: "textNivell" }).text === `${q}/10`,
                       question, `daily question ${question} is asked`)) break;
      const real = (await drive(phone, { cmd: "field", component: "CanvasGame", field: "correctAnswer" })).value;
      const byTaps = question % 2 === 1;
      if (byTaps) {
        await until(phone, () => !!Module.where("KeyValidate"), null, "the number pad is shown");
        await typeOnPad(phone, cents(real));
        await tap(phone, "KeyValidate");
      } else {
        await phone.keyboard.type((Math.round(real * 100) / 100).toFixed(2));
        await phone.keyboard.press("Enter");
      }
      await until(phone, () => Module.drive({ cmd: "field", component: "CanvasGame", field: "isValidate" }).value === true,
                  null, `daily question ${question} was answered by ${byTaps ? "taps" : "keys"}`);
      await until(phone, () => !!Module.where("buttonNextFinish"), null, "the next button is shown");
      if (byTaps) await tap(phone, "buttonNextFinish");
      else await phone.keyboard.press("Enter");
    }
    if (await waitScene(phone, "DailyScene")) {
      const marks = (await drive(phone, { cmd: "get", name: "textMarks" })).text || "";
      check((marks.match(/★/g) || []).length === 10, `the daily challenge ends with ten right answers (${marks})`);
      await sleep(1000);
      const coinsAfterDaily = await pref(phone, "game_coins");
      check(coinsAfterDaily >= coinsBeforeDaily,
            `the daily's summary keeps the coins (${coinsBeforeDaily} -> ${coinsAfterDaily})`);
      await phone.screenshot({ path: path.join(shots, "web-daily.png") });
      // Its share button, with no Web Share API, puts the result on the clipboard.
      await phone.evaluate(() => navigator.clipboard.writeText("(nothing shared yet)"));
      await settle(phone);
      await tap(phone, "ButtonShare");
      await until(phone, async () => (await navigator.clipboard.readText()) !== "(nothing shared yet)", null,
                  "the daily's share button wrote to the clipboard");
      const copied = await phone.evaluate(() => navigator.clipboard.readText());
      const shareCalls = await phone.evaluate(() => window.valomirShared.length);
      check(copied.includes(marks.replace(/\s/g, "")) && /Valomir/.test(copied) && shareCalls === 1,
            `without the Web Share API the daily's result goes to the clipboard (${JSON.stringify(copied)})`);
    }
  }
  await phone.keyboard.press("Escape");
  await waitScene(phone, "MainScene");
  const coinsNow = await pref(phone, "game_coins");
  await until(phone, () => Module.synced() > 0 && !Module.syncing(), null, "the progress was written to IndexedDB");

  // A reload keeps the coins.
  await open(phone, gameUrl);
  check(await pref(phone, "game_coins") === coinsNow, `the coins survive a reload (${coinsNow})`);

  // A second tab waits instead of playing on the same progress.
  const second = await browser.newPage();
  await second.goto(gameUrl, { waitUntil: "load" });
  await sleep(1500);
  const secondState = await second.evaluate(() => ({
    text: document.getElementById("status").textContent, started: Module.firstFrameMs !== null }));
  check(!secondState.started && /another tab/.test(secondState.text),
        `a second tab does not start the game ("${secondState.text}")`);
  await second.close();

  // With the network off, the service worker serves every file of the game.
  const controlled = await phone.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return !!navigator.serviceWorker.controller;
  });
  check(controlled, "the service worker controls the page");
  await phone.setOfflineMode(true);
  if (await open(phone, gameUrl)) {
    check(await scene(phone) === "MainScene", "offline, the game starts from the service worker's cache");
    check(await pref(phone, "game_coins") === coinsNow, "offline, the coins are there");
  }
  await phone.setOfflineMode(false);

  // The start screen's frame time: frames that draw the whole scene every time.
  await drive(phone, { cmd: "load", scene: "MainScene" });
  const frameTimes = [];
  for (let i = 0; i < 5; i++) frameTimes.push(await phone.evaluate(() => Module.ccall("valomirTimeFrames", "number", ["number"], [30])));
  frameTimes.sort((a, b) => a - b);
  figures.startScreenFrameMs = { median: frameTimes[2], runs: frameTimes, framesPerRun: 30, canvas: `${canvas.w}x${canvas.h}` };
  await phone.close();
}

// --- a wide desktop window: the canvas keeps a portrait shape, centred -----------------
const desk = await browser.newPage();
desk.on("pageerror", (e) => check(false, `no error in the page: ${e.message}`));
await desk.setViewport({ width: 1280, height: 800, deviceScaleFactor: 1 });
if (await open(desk, gameUrl)) {
  const box = await desk.evaluate(() => {
    const b = document.getElementById("canvas").getBoundingClientRect();
    return { left: b.left, width: b.width, height: b.height };
  });
  check(box.height === 800 && box.width === 600 && box.left === 340,
        `a wide window letterboxes the canvas (${box.width}x${box.height} at ${box.left})`);
  await sleep(1500);
  await desk.screenshot({ path: path.join(shots, "web-desktop.png") });
  // The browser's size is followed: a narrower window gives the canvas its width.
  await desk.setViewport({ width: 500, height: 800, deviceScaleFactor: 1 });
  await until(desk, () => document.getElementById("canvas").width === 500, null, "the canvas follows a resize");
  // Escape on the start screen ends the game, as on the desktop; the page says so.
  await settle(desk);
  await desk.keyboard.press("Escape");
  await until(desk, () => /has ended/.test(document.getElementById("status").textContent), null,
              "the page says the game has ended after Escape on the start screen");
}
await desk.close();

// --- first frame: the game against a blank SDL canvas page, fresh caches, same run ----
async function firstFrame(url) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 450, height: 800, deviceScaleFactor: 1 });
  await page.setCacheEnabled(false);
  const ok = await open(page, url);
  const ms = ok ? await page.evaluate(() => Module.firstFrameMs) : null;
  await context.close();
  return ms;
}
const game = [], floor = [];
for (let i = 0; i < 5; i++) {
  floor.push(await firstFrame(floorUrl));
  game.push(await firstFrame(gameUrl));
}
const median = (xs) => {
  const known = xs.filter((x) => typeof x === "number").sort((a, b) => a - b);
  return known.length ? known[Math.floor(known.length / 2)] : Infinity;
};
figures.firstFrameMs = { game: median(game), blankSdlPage: median(floor), gameRuns: game, blankRuns: floor,
  ratio: median(game) / median(floor) };
check(median(game) < 2000, `the first frame within 2 s of the page starting to load (${median(game).toFixed(0)} ms)`);

// --- what a first visit transfers, compressed (gzip -9 of each file the worker caches) ---
if (siteDir) {
  let raw = 0, gz = 0;
  const list = JSON.parse(/const FILES = (.*);/.exec(fs.readFileSync(path.join(siteDir, "sw.js"), "utf8"))[1]);
  for (const name of list) {
    const file = path.join(siteDir, name === "./" ? "index.html" : name);
    const bytes = fs.readFileSync(file);
    raw += bytes.length;
    gz += zlib.gzipSync(bytes, { level: 9 }).length;
  }
  figures.firstVisitBytes = { raw, gzip: gz };
  check(gz <= 10 * 1024 * 1024, `the first load is at most 10 MB compressed (${(gz / 1048576).toFixed(2)} MB)`);
}

// --- the browser's services, in a context of its own: a player whose browser speaks Spanish --
// Stand-ins that record what the game asks of the browser: speech synthesis (with a few
// voices), the Web Share API and window.open. They are in place before the page's scripts run.
if (noticesFile) {
  fs.writeFileSync(noticesFile, JSON.stringify({ notices: [{ id: "41", type: 4, package: "com.lumor.valomir",
    message: { es: "Aviso del servidor local", default: "Notice from the local server" } }] }));
}
const services = await browser.createBrowserContext();
await services.overridePermissions(new URL(base).origin, ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
const svc = await services.newPage();
svc.on("pageerror", (e) => check(false, `no error in the page: ${e.message}`));
await svc.setViewport({ width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
await svc.evaluateOnNewDocument(() => {
  Object.defineProperty(Navigator.prototype, "language", { configurable: true, get: () => "es-ES" });
  Object.defineProperty(Navigator.prototype, "languages", { configurable: true, get: () => ["es-ES", "es"] });
  const voices = [{ name: "Stand-in English", lang: "en-GB" }, { name: "Stand-in Español", lang: "es-ES" },
    { name: "Stand-in Deutsch", lang: "de-DE" }];
  window.valomirSpoken = [];
  window.SpeechSynthesisUtterance = class { constructor(text) { this.text = text; this.lang = ""; this.voice = null; } };
  const synth = { speaking: false, pending: false, paused: false, getVoices: () => voices,
    speak(u) { window.valomirSpoken.push({ text: u.text, lang: u.lang, voice: u.voice ? u.voice.name : null }); },
    cancel() {}, resume() {}, pause() {}, addEventListener() {} };
  Object.defineProperty(window, "speechSynthesis", { configurable: true, get: () => synth });
  window.valomirOpened = [];
  window.open = (...args) => { window.valomirOpened.push(args); return null; };
  window.valomirShared = [];
  Object.defineProperty(Navigator.prototype, "share", { configurable: true, writable: true,
    value: (data) => { window.valomirShared.push(data); return Promise.resolve(); } });
});
// Opens the start screen's menu and taps one of its entries.
async function menu(page, entry) {
  await settle(page);
  await tap(page, "ButtonMenu");
  await settle(page);
  return tap(page, entry);
}
if (await open(svc, gameUrl)) {
  // Speech: turned on in the menu, a question is read aloud in the player's language.
  await menu(svc, "ButtonSound");
  await until(svc, () => Module.drive({ cmd: "pref", key: "sonido" }).int === 1, null, "the menu's sound entry turns speech on");
  await tap(svc, "ButtonMenu");
  await settle(svc);
  await tap(svc, "ButtonMode2");
  await waitScene(svc, "GameSceneSelect");
  await settle(svc);
  const category = await svc.evaluate(() => {
    for (const t of Module.drive({ cmd: "texts" }).texts) {
      const m = /\/(ButtonCategory\d+)\//.exec(t.path || "");
      if (m) return m[1];
    }
    return null;
  });
  await tap(svc, category);
  await waitScene(svc, "GameSceneGame1");
  await until(svc, () => window.valomirSpoken.length > 0, null, "the question is spoken");
  const title = (await drive(svc, { cmd: "get", name: "textDescription" })).text || "";
  const spoken = await svc.evaluate(() => window.valomirSpoken);
  const said = spoken.find((u) => title && u.text.includes(title));
  check(!!said && said.lang === "es-ES" && said.voice === "Stand-in Español",
        `speechSynthesis.speak reads the question in Spanish with a Spanish voice (${JSON.stringify(said || spoken[0])})`);
  await drive(svc, { cmd: "load", scene: "MainScene" });
  await waitScene(svc, "MainScene");

  // Links: a new tab, with no way back to the game's page.
  await menu(svc, "ButtonRate");
  await until(svc, () => window.valomirOpened.length > 0, null, "the menu's rate entry opens a link");
  const opened = (await svc.evaluate(() => window.valomirOpened))[0] || [];
  check(/^https:\/\//.test(opened[0] || "") && opened[1] === "_blank" && /\bnoopener\b/.test(opened[2] || ""),
        `a link opens in a new tab with noopener (window.open(${opened.map((a) => JSON.stringify(a)).join(", ")}))`);

  // Sharing: the Web Share API where there is one, else the clipboard.
  await menu(svc, "ButtonShare");
  await until(svc, () => window.valomirShared.length > 0, null, "the menu's share entry calls navigator.share");
  const sheet = (await svc.evaluate(() => window.valomirShared))[0] || {};
  check(/Valomir/.test(sheet.text || "") && /jugando/.test(sheet.text || ""),
        `the menu shares through the Web Share API, in Spanish (${JSON.stringify(sheet)})`);
  await svc.evaluate(() => {
    Object.defineProperty(Navigator.prototype, "share", { configurable: true, writable: true, value: undefined });
    return navigator.clipboard.writeText("(nothing shared yet)");
  });
  await menu(svc, "ButtonShare");
  await until(svc, async () => (await navigator.clipboard.readText()) !== "(nothing shared yet)", null,
              "the menu's share entry wrote to the clipboard");
  const copied = await svc.evaluate(() => navigator.clipboard.readText());
  const calls = await svc.evaluate(() => window.valomirShared.length);
  check(copied === sheet.text && calls === 1, `without the Web Share API the same text goes to the clipboard (${JSON.stringify(copied)})`);

  // A notice from the local notice server: fetched by the browser at the first start (the
  // server allows this page's origin), shown at the next one.
  if (noticesFile) {
    await until(svc, () => /Aviso del servidor local/.test(Module.drive({ cmd: "pref", key: "text_information2" }).string || ""),
                null, "the notice was fetched from the local notice server");
    await until(svc, () => Module.synced() > 0 && !Module.syncing(), null, "the progress was written to IndexedDB");
    await open(svc, gameUrl);
    const noticeUp = await until(svc, () => Module.drive({ cmd: "texts" }).texts.some((t) =>
      t.text === "Aviso del servidor local" && /DialogNotification/.test(t.path || "")), null, "the notice is shown");
    check(noticeUp, "the notice fetched by the browser's fetch is shown at the next start");
    await settle(svc);
    await svc.screenshot({ path: path.join(shots, "web-notice.png") });
  }
}
await services.close();

await browser.close();
fs.rmSync(profile, { recursive: true, force: true });
console.log(JSON.stringify(figures, null, 2));
if (figuresFile) fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + "\n");
console.log(failures === 0 ? "web test: passed" : `web test: ${failures} check(s) FAILED`);
process.exit(failures === 0 ? 0 : 1);
