// What the page's tests share: the built page served on a free port of 127.0.0.1, Debian's
// Chromium driven by puppeteer-core with a new empty profile, input scripts played as real key
// presses (the harness's script language, so the same script runs headless for comparison), and
// the canvas read back.
//
// The tests find what they need in the environment (tests/web/CMakeLists.txt sets it):
//   KUBRANT_SITE     the built page (<web build>/site)
//   KUBRANT_PROGRAM  the native editor, for the headless runs
//   KUBRANT_CONVERT  the native kubrant-convert
//   KUBRANT_DATA     the data files
//   KUBRANT_BROWSER  Chromium (default /usr/bin/chromium-headless-shell)
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";
import { serve } from "../../web/serve.mjs";

const absolute = (name) => (process.env[name] ? path.resolve(process.env[name]) : undefined);
export const SITE = absolute("KUBRANT_SITE");
export const PROGRAM = absolute("KUBRANT_PROGRAM");
export const CONVERT = absolute("KUBRANT_CONVERT");
export const DATA = absolute("KUBRANT_DATA");
const BROWSER = process.env.KUBRANT_BROWSER || "/usr/bin/chromium-headless-shell";

// The README's demo script (the title, a block, a step right, a block, a word of glyphs), its
// keys only: the page's tests play keys.
export const DEMO = (() => {
  const readme = fs.readFileSync(new URL("../../README.md", import.meta.url), "utf8");
  const demo = /printf '([^']*)' > demo\.txt/.exec(readme);
  if (!demo) throw new Error("the README has no demo script");
  return demo[1].split("\\n").filter((line) => /^(key|type) /.test(line)).join("\n") + "\n";
})();

// A scratch folder of this process, removed by the caller.
export function scratch(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `kubrant-web-${name}-${process.pid}-`));
}

// Serves the page and starts a browser; stop() ends both and removes the profile.
export async function startBrowser() {
  if (!SITE || !fs.existsSync(path.join(SITE, "kubrant.wasm")))
    throw new Error(`the built page is missing (KUBRANT_SITE=${SITE}); build the web preset first`);
  const server = await serve(SITE, 0);
  const profile = scratch("profile");
  const args = [
    "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    "--remote-debugging-pipe", "--autoplay-policy=no-user-gesture-required",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");  // Chromium refuses root otherwise
  args.push("about:blank");
  const browser = await puppeteer.launch({
    executablePath: BROWSER, ignoreDefaultArgs: true, args, pipe: true, headless: "shell",
  });
  const url = `http://127.0.0.1:${server.address().port}/`;
  return {
    browser,
    server,
    url,
    profile,
    async stop() {
      await browser.close().catch(() => {});
      await new Promise((resolve) => server.close(resolve));
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Opens the page and waits for the title picture; the page's errors fail the test.
export async function openPage(session, viewport = { width: 1000, height: 640 }) {
  const page = await session.browser.newPage();
  await page.setViewport(viewport);
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  // Leaving a running editor asks first; the tests that reload mean it.
  page.leaveQuestions = 0;
  page.questions = [];
  page.on("dialog", (dialog) => {
    if (dialog.type() === "beforeunload") ++page.leaveQuestions;
    else page.questions.push(dialog.message());
    dialog.accept();
  });
  await page.goto(session.url);
  await titleShown(page);
  return page;
}

export async function titleShown(page) {
  await page.waitForFunction(() => window.kubrant && kubrant.web.firstPictureMs !== null,
    { timeout: 15000 });
}

// Until the program waits for input and has polled 50 times without finding any: the moment a
// script line is applied headless.
export async function settled(page) {
  await page.waitForFunction(() => kubrant.web.waiting && kubrant.web.quietPolls >= 50,
    { timeout: 15000, polling: 5 });
}

// Script key names -> puppeteer's, with the modifiers to hold.
const NAMED = {
  Enter: "Enter", Esc: "Escape", Backspace: "Backspace", Tab: "Tab", Space: "Space",
  Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight", PgUp: "PageUp",
  PgDn: "PageDown", Home: "Home", End: "End", Ins: "Insert", Del: "Delete",
};

function pressOf(name) {
  if (name.length === 1) return { key: name, hold: [] };
  const modified = /^(Shift|Ctrl|Alt)-(.+)$/.exec(name);
  if (modified) {
    const hold = [modified[1] === "Ctrl" ? "Control" : modified[1]];
    const rest = modified[2];
    if (/^F\d+$/.test(rest)) return { key: rest, hold };
    if (modified[1] !== "Shift" && /^[A-Z]$/.test(rest)) return { key: "Key" + rest, hold };
  }
  if (/^F\d+$/.test(name)) return { key: name, hold: [] };
  if (NAMED[name]) return { key: NAMED[name], hold: [] };
  throw new Error(`no key press for script key ${name}`);
}

// Plays the key and type lines of a script as key presses, each once the program waits for it.
export async function play(page, script) {
  for (const line of script.split("\n")) {
    const text = line.trim();
    if (text === "" || text.startsWith("#")) continue;
    const [command, ...rest] = text.split(/\s+/);
    const presses = command === "key" ? rest.map(pressOf)
      : command === "type" ? [...line.slice(line.indexOf("type") + 5)].map((c) => ({ key: c === " " ? "Space" : c, hold: [] }))
      : null;
    if (!presses) throw new Error(`the page's tests play keys only, not "${text}"`);
    for (const press of presses) {
      await settled(page);
      for (const key of press.hold) await page.keyboard.down(key);
      await page.keyboard.press(press.key);
      for (const key of press.hold.reverse()) await page.keyboard.up(key);
    }
  }
  await settled(page);
}

// The canvas as width, height and RGBA bytes.
export async function canvasPixels(page) {
  const { width, height, data } = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const image = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height);
    return { width: image.width, height: image.height, data: Array.from(image.data) };
  });
  return { width, height, rgba: Uint8Array.from(data) };
}

// A PNG decoded by the browser itself, as width, height and RGBA bytes.
export async function decodePng(page, bytes) {
  const { width, height, data } = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const canvas = new OffscreenCanvas(image.width, image.height);
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height);
    return { width: pixels.width, height: pixels.height, data: Array.from(pixels.data) };
  }, Buffer.from(bytes).toString("base64"));
  return { width, height, rgba: Uint8Array.from(data) };
}

// Runs the native editor headless on a script in a scratch drive; gives the end dump, the end
// picture and the sound log.
export function runHeadless(script, drive = scratch("headless")) {
  const scriptFile = path.join(drive, "..", path.basename(drive) + ".script");
  fs.writeFileSync(scriptFile, script);
  const out = (name) => path.join(drive, "..", `${path.basename(drive)}.${name}`);
  const result = spawnSync(PROGRAM, [], {
    cwd: drive,
    env: {
      ...process.env, KUBRANT_VIDEO: "headless", KUBRANT_SCRIPT: scriptFile, KUBRANT_DATA: DATA,
      KUBRANT_DRIVES: `C=${drive}`, KUBRANT_DUMP_AT_END: out("dump"), KUBRANT_SNAP_AT_END: out("png"),
      KUBRANT_SOUND_LOG: out("sound"),
    },
    encoding: "utf8",
  });
  if (result.status !== 0) throw new Error(`headless run failed (${result.status ?? result.error}): ${result.stderr}`);
  const take = (name) => {
    const bytes = fs.readFileSync(out(name));
    fs.rmSync(out(name));
    return bytes;
  };
  const ended = { dump: take("dump"), png: take("png"), sound: take("sound").toString(), drive };
  fs.rmSync(scriptFile);
  return ended;
}

// Differences between the canvas and a headless run's end: pixels whose colour is not the
// picture's, and colour numbers of the dump shown in more than one colour.
export function compareWithHeadless(canvas, picture, dump) {
  const problems = [];
  if (canvas.width !== picture.width || canvas.height !== picture.height) {
    problems.push(`canvas ${canvas.width} x ${canvas.height}, headless ${picture.width} x ${picture.height}`);
    return problems;
  }
  let wrong = 0;
  let first = null;
  for (let i = 0; i < canvas.width * canvas.height; ++i) {
    for (let c = 0; c < 3; ++c) {
      if (canvas.rgba[i * 4 + c] !== picture.rgba[i * 4 + c]) {
        ++wrong;
        first ??= `(${i % canvas.width}, ${Math.floor(i / canvas.width)})`;
        break;
      }
    }
  }
  if (wrong) problems.push(`${wrong} pixels differ from the headless picture, the first at ${first}`);
  if (dump[0] === "G".charCodeAt(0)) {
    const shown = new Map();
    for (let i = 0; i < 64000; ++i) {
      const colour = dump[1 + i];
      const rgb = canvas.rgba.subarray(i * 4, i * 4 + 3).join(",");
      if (!shown.has(colour)) shown.set(colour, rgb);
      else if (shown.get(colour) !== rgb) problems.push(`colour ${colour} shown as ${shown.get(colour)} and ${rgb}`);
      if (problems.length > 5) break;
    }
  }
  return problems;
}
