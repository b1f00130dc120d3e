// Drive C: of the page lives in the browser's storage: a saved model is there after a reload
// and loads as it loads headless; an uploaded model is on the drive; a print comes out as the
// window's does, .PRN and page pictures; the drive's files download as they are.
import assert from "node:assert/strict";
import { spawnSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { after, before, test } from "node:test";
import {
  CONVERT, canvasPixels, compareWithHeadless, decodePng, openPage, play, runHeadless, scratch,
  startBrowser, titleShown,
} from "./support.mjs";

const PAST_TITLE = "key a\nkey a\n";
const THREE_BLOCKS = "key Enter Right Enter PgUp Enter\n";
const CLEAR_NAME = "key Del Del Del Del Del Del Del Del\n";
// F9, SAVE MODEL, the name over the field, Enter, then the menu closed.
const saveAs = (name) => `key F9 Down Enter\n${CLEAR_NAME}type ${name}\nkey Enter Esc\n`;
// F9, LOAD MODEL, the picker's first entry.
const LOAD_FIRST = "key F9 Enter Enter\n";

let session;
const folders = [];
before(async () => { session = await startBrowser(); });
after(async () => {
  await session?.stop();
  for (const folder of folders) fs.rmSync(folder, { recursive: true, force: true });
});

function headless(script, drive) {
  const run = runHeadless(script, drive);
  if (!folders.includes(run.drive)) folders.push(run.drive);
  return run;
}

const driveFile = (page, name) =>
  page.evaluate((file) => Array.from(Module.FS.readFile("/c/" + file)), name).then((bytes) => Uint8Array.from(bytes));

async function expectHeadlessPicture(page, run) {
  const canvas = await canvasPixels(page);
  assert.deepEqual(compareWithHeadless(canvas, await decodePng(page, run.png), run.dump), []);
}

test("a saved model is on drive C: after a reload and loads as it does headless", async () => {
  const saving = PAST_TITLE + THREE_BLOCKS + saveAs("ROBOT");
  const saved = headless(saving);
  const page = await openPage(session);
  await play(page, saving);
  await page.evaluate(() => kubrant.storage.settled());
  assert.deepEqual(await driveFile(page, "ROBOT.KBR"), new Uint8Array(fs.readFileSync(path.join(saved.drive, "ROBOT.KBR"))));

  await page.reload();
  await titleShown(page);
  assert.equal(page.leaveQuestions, 1, "the browser asked before the editor went");
  assert.ok((await page.evaluate(() => kubrant.driveFiles().map((f) => f.name))).includes("ROBOT.KBR"));
  await play(page, PAST_TITLE + LOAD_FIRST);
  await expectHeadlessPicture(page, headless(PAST_TITLE + LOAD_FIRST, saved.drive));
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("an uploaded model lands on drive C: under a DOS name and loads", async () => {
  const made = headless(PAST_TITLE + "key Enter Up Enter Up Enter\n" + saveAs("TOWER"));
  const upload = path.join(scratch("upload"), "my tower.kbr");
  folders.push(path.dirname(upload));
  fs.copyFileSync(path.join(made.drive, "TOWER.KBR"), upload);

  const page = await openPage(session);
  await clearDrive(page);
  await (await page.$("#upload")).uploadFile(upload);
  await page.waitForFunction(() => kubrant.driveFiles().some((f) => f.name === "MYTOWER.KBR"));
  await page.evaluate(() => kubrant.storage.settled());
  assert.deepEqual(await driveFile(page, "MYTOWER.KBR"), new Uint8Array(fs.readFileSync(upload)));

  const drive = scratch("tower");
  folders.push(drive);
  fs.copyFileSync(upload, path.join(drive, "MYTOWER.KBR"));
  await play(page, PAST_TITLE + LOAD_FIRST);
  await expectHeadlessPicture(page, headless(PAST_TITLE + LOAD_FIRST, drive));
  await page.close();
});

function convert(...args) {
  const result = spawnSync(CONVERT, args, { encoding: "utf8" });
  assert.equal(result.status, 0, result.stderr);
}

const clearDrive = (page) =>
  page.evaluate(() => Promise.all(kubrant.driveFiles().map((f) => Module.FS.unlink(f.path))));

test("an uploaded .vox file becomes the model kubrant-convert makes of it", async () => {
  const made = headless(PAST_TITLE + "key Enter Up Enter Right Enter\n" + saveAs("TOWER"));
  const folder = scratch("vox");
  folders.push(folder);
  const kbr = path.join(made.drive, "TOWER.KBR");
  // One voxel a cell fits the grid as it is; eight a cell (the default) is scaled down to fit,
  // once the user has said yes to that.
  for (const [voxels, fit] of [["1", false], ["8", true]]) {
    const vox = path.join(folder, `tower${voxels}.vox`);
    const expected = path.join(folder, `TOWER${voxels}.KBR`);
    convert(kbr, vox, "--voxels", voxels);
    convert(vox, expected, ...(fit ? ["--fit"] : []));
    const page = await openPage(session);
    await clearDrive(page);
    await (await page.$("#upload")).uploadFile(vox);
    const name = `TOWER${voxels}.KBR`;
    await page.waitForFunction((n) => kubrant.driveFiles().some((f) => f.name === n), {}, name);
    assert.deepEqual(await driveFile(page, name), new Uint8Array(fs.readFileSync(expected)), name);
    assert.equal(page.questions.length, fit ? 1 : 0, page.questions.join("; "));
    await page.close();
  }
});

test("Alt+E writes the export onto drive C: as the window writes it", async () => {
  const exporting = PAST_TITLE + THREE_BLOCKS + "key Alt-E Esc\n";
  const exported = headless(exporting);
  const page = await openPage(session);
  await clearDrive(page);
  await play(page, exporting);
  await page.evaluate(() => kubrant.storage.settled());
  const names = (await page.evaluate(() => kubrant.driveFiles().map((f) => f.name))).sort();
  assert.deepEqual(names, ["NONAME.GLB", "NONAME.MTL", "NONAME.OBJ", "NONAME.PNG", "NONAME.STL", "NONAME.VOX"]);
  for (const name of ["NONAME.MTL", "NONAME.OBJ", "NONAME.STL", "NONAME.VOX"]) {
    assert.deepEqual(await driveFile(page, name), new Uint8Array(fs.readFileSync(path.join(exported.drive, name))), name);
  }
  // The picture and the glTF carry PNG, which the two builds encode apart: the same pixels, and
  // a file the glTF validator passes.
  const ours = await decodePng(page, await driveFile(page, "NONAME.PNG"));
  const theirs = await decodePng(page, fs.readFileSync(path.join(exported.drive, "NONAME.PNG")));
  assert.ok(ours.width === theirs.width && Buffer.from(ours.rgba).equals(Buffer.from(theirs.rgba)),
    "the pictures differ");
  const glb = path.join(exported.drive, "PAGE.GLB");
  fs.writeFileSync(glb, await driveFile(page, "NONAME.GLB"));
  const validator = path.join(import.meta.dirname ?? path.dirname(new URL(import.meta.url).pathname),
    "..", "exchange", "validate_gltf.js");
  const checked = spawnSync(process.execPath, [validator, glb], { encoding: "utf8" });
  assert.equal(checked.status, 0, checked.stdout);
  await page.close();
});

test("F12 downloads the screen at 4:3, each pixel a 5 x 6 block", async () => {
  const run = headless(PAST_TITLE + THREE_BLOCKS);
  const page = await openPage(session);
  await play(page, PAST_TITLE + THREE_BLOCKS);
  const downloads = await allowDownloads();
  await page.keyboard.press("F12");
  const file = await downloaded(downloads, "kubrant.png");
  const shot = await decodePng(page, fs.readFileSync(file));
  const picture = await decodePng(page, run.png);
  assert.equal(shot.width, 1600);
  assert.equal(shot.height, 1200);
  let wrong = 0;
  for (let y = 0; y < 1200; ++y) {
    for (let x = 0; x < 1600; ++x) {
      const a = (y * 1600 + x) * 4, b = (Math.floor(y / 6) * 320 + Math.floor(x / 5)) * 4;
      if (shot.rgba[a] !== picture.rgba[b] || shot.rgba[a + 1] !== picture.rgba[b + 1] ||
          shot.rgba[a + 2] !== picture.rgba[b + 2]) ++wrong;
    }
  }
  assert.equal(wrong, 0);
  await page.close();
});

async function allowDownloads() {
  const downloads = scratch("downloads");
  folders.push(downloads);
  const cdp = await session.browser.target().createCDPSession();
  await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  return downloads;
}

async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 400 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 25));
  assert.ok(fs.existsSync(file), `${name} was not downloaded`);
  return file;
}

test("a print is on drive C: as .PRN and page picture, and both download", async () => {
  const printing = PAST_TITLE + THREE_BLOCKS + "key F8 Enter Down Down Enter Down Down Enter\n";
  const printed = headless(printing);
  const page = await openPage(session);
  await clearDrive(page);
  await play(page, printing);
  await page.evaluate(() => kubrant.storage.settled());
  const names = await page.evaluate(() => kubrant.driveFiles().map((f) => f.name));
  assert.deepEqual(names.sort(), ["PRINT001-1.png", "PRINT001.PRN"]);
  const prn = fs.readFileSync(path.join(printed.drive, "PRINT001.PRN"));
  assert.deepEqual(await driveFile(page, "PRINT001.PRN"), new Uint8Array(prn));

  // The page picture shows what the window's print shows (the two builds encode PNG apart).
  const ours = await decodePng(page, await driveFile(page, "PRINT001-1.png"));
  const theirs = await decodePng(page, fs.readFileSync(path.join(printed.drive, "PRINT001-1.png")));
  assert.equal(ours.width, theirs.width);
  assert.equal(ours.height, theirs.height);
  assert.ok(Buffer.from(ours.rgba).equals(Buffer.from(theirs.rgba)), "the page pictures differ");

  // Downloads from the drive's list are the files' bytes.
  const downloads = await allowDownloads();
  for (const name of names) {
    const link = await page.waitForSelector(`#files a[title="Download ${name}"]`);
    await link.click();
    const file = await downloaded(downloads, name);
    assert.deepEqual(new Uint8Array(fs.readFileSync(file)), await driveFile(page, name), name);
  }
  await page.close();
});
