// The page shows what the window shows: the README's demo keys typed into the page give the
// headless harness's picture of the same script, pixel for pixel, with the same tones; an idle
// page does no work; and a picture of the editor in the browser for the README.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  DEMO, canvasPixels, compareWithHeadless, decodePng, openPage, play, runHeadless, settled,
  startBrowser,
} from "./support.mjs";

let session;
before(async () => { session = await startBrowser(); });
after(async () => { await session?.stop(); });

test("the demo keys give the headless picture and tones", async () => {
  const headless = runHeadless(DEMO);
  fs.rmSync(headless.drive, { recursive: true, force: true });
  const page = await openPage(session);
  await play(page, DEMO);
  const canvas = await canvasPixels(page);
  const picture = await decodePng(page, headless.png);
  assert.deepEqual(compareWithHeadless(canvas, picture, headless.dump), []);

  // Tone by tone: the same pitches for the same lengths (the start times are real time here).
  const logged = headless.sound.trim().split("\n").map((line) => line.trim().split(/\s+/).slice(1).map(Number));
  const { played, sounded } = await page.evaluate(() => ({ played: kubrant.web.tones, sounded: kubrant.web.sounded }));
  assert.equal(played.length, logged.length);
  assert.equal(sounded, played.length, "every tone went to Web Audio");
  played.forEach(([hz, ms], i) => {
    assert.ok(Math.abs(hz - logged[i][0]) < 0.01 && Math.abs(ms - logged[i][1]) < 0.01,
      `tone ${i}: ${hz} Hz ${ms} ms, headless ${logged[i]}`);
  });
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("the help pages, in the text mode, give the headless picture", async () => {
  const script = "key a\nkey a\nkey F1\nkey PgDn\n";
  const headless = runHeadless(script);
  fs.rmSync(headless.drive, { recursive: true, force: true });
  const page = await openPage(session);
  await play(page, script);
  const canvas = await canvasPixels(page);
  assert.equal(canvas.width, 640);
  assert.deepEqual(compareWithHeadless(canvas, await decodePng(page, headless.png), headless.dump), []);
  await page.close();
});

test("the mouse, once the page has the pointer, moves and places as the headless mouse does", async () => {
  // 20 mickeys right and 30 away from the user (40 and 60 pixels), left clicks, and the right
  // button held for depth.
  const script = "key a\nkey a\nmouse 20 0\nbuttons 1\nbuttons 0\nmouse 0 -30\nbuttons 1\nbuttons 0\n" +
    "buttons 2\nmouse 0 -24\nbuttons 0\nbuttons 1\nbuttons 0\n";
  const headless = runHeadless(script);
  fs.rmSync(headless.drive, { recursive: true, force: true });
  const page = await openPage(session);
  await play(page, "key a\nkey a\n");
  // The page's own events with the motion given: the headless shell's pointer lock reports
  // made-up motion of its own for CDP's mouse.
  const mouse = async (type, init) => {
    await settled(page);
    await page.evaluate((type, init) => {
      const target = type === "mousedown" ? document.getElementById("screen") : document;
      target.dispatchEvent(new MouseEvent(type, { bubbles: true, ...init }));
    }, type, init);
  };
  const left = { button: 0 }, right = { button: 2 };
  // The first click takes the pointer and is not the program's.
  await mouse("mousedown", left);
  await mouse("mouseup", left);
  await page.waitForFunction(() => kubrant.web.locked);
  await mouse("mousemove", { movementX: 40 });
  await mouse("mousedown", left);
  await mouse("mouseup", left);
  await mouse("mousemove", { movementY: -60 });
  await mouse("mousedown", left);
  await mouse("mouseup", left);
  await mouse("mousedown", right);
  await mouse("mousemove", { movementY: -48 });
  await mouse("mouseup", right);
  await mouse("mousedown", left);
  await mouse("mouseup", left);
  await settled(page);
  const canvas = await canvasPixels(page);
  assert.deepEqual(compareWithHeadless(canvas, await decodePng(page, headless.png), headless.dump), []);
  await page.close();
});

test("the Esc that gives the pointer back reaches the program once", async () => {
  const headless = runHeadless("key a\nkey a\nkey Esc\n");
  fs.rmSync(headless.drive, { recursive: true, force: true });
  const lockAndLeave = async (page, escape) => {
    await play(page, "key a\nkey a\n");
    await page.evaluate(() => document.getElementById("screen").requestPointerLock());
    await page.waitForFunction(() => kubrant.web.locked);
    await settled(page);
    // The browser gives the pointer back on Esc; whether the page sees that Esc is its own affair.
    if (escape) await page.keyboard.press("Escape");
    await page.evaluate(() => document.exitPointerLock());
    await page.waitForFunction(() => !kubrant.web.locked && !kubrant.web.escapeCheck);
    await settled(page);
  };
  for (const escape of [true, false]) {
    const page = await openPage(session);
    await lockAndLeave(page, escape);
    const canvas = await canvasPixels(page);
    assert.deepEqual(compareWithHeadless(canvas, await decodePng(page, headless.png), headless.dump), [],
      escape ? "the page saw the Esc" : "the browser kept the Esc");
    await page.close();
  }
});

test("an idle page does no work", async () => {
  const page = await openPage(session);
  await play(page, "key a\n");
  const client = await page.createCDPSession();
  await client.send("Performance.enable");
  const busy = async () => {
    const { metrics } = await client.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value;
  };
  const before = await busy();
  const started = Date.now();
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const seconds = (Date.now() - started) / 1000;
  const share = (await busy() - before) / seconds;
  // A program that spins keeps the page busy all the time; one that waits, well under 5%.
  assert.ok(share < 0.05, `busy ${(share * 100).toFixed(1)}% of the time while idle`);
  await page.close();
});

test("a picture of the editor in the browser", async () => {
  const page = await openPage(session, { width: 1120, height: 640 });
  const model = "key a\nkey a\n" +
    "key Enter Right Enter Right Enter Up Enter Left Enter Left Enter PgUp Enter Right Enter\n" +
    "key Right Right Right Enter\ntype KUBRANT\n" +
    "key F9 Down Enter Del Del Del Del Del Del Del Del\ntype KUBRANT\nkey Enter Esc\n";
  await play(page, model);
  await page.evaluate(() => kubrant.storage.settled());
  const file = path.join(process.env.KUBRANT_SCREENSHOT_DIR || ".", "editor-in-browser.png");
  await page.screenshot({ path: file });
  assert.ok(fs.statSync(file).size > 1000);
  await page.close();
});
