// The page shows what the window shows: the README's demo keys typed into the page give the
// headless harness's picture of the same script, pixel for pixel, with the same tones; an idle
// page does no work; and a picture of the editor in the browser for the README.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  DEMO, canvasPixels, compareWithHeadless, decodePng, openPage, play, runHeadless, startBrowser,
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
  const played = await page.evaluate(() => kubrant.web.tones);
  assert.equal(played.length, logged.length);
  played.forEach(([hz, ms], i) => {
    assert.ok(Math.abs(hz - logged[i][0]) < 0.01 && Math.abs(ms - logged[i][1]) < 0.01,
      `tone ${i}: ${hz} Hz ${ms} ms, headless ${logged[i]}`);
  });
  assert.deepEqual(page.errors, []);
  await page.close();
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
