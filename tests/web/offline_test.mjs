// Once loaded, the page works without its server: the program, its data files and the page
// itself come from the browser's cache.
import assert from "node:assert/strict";
import { test } from "node:test";
import { DEMO, openPage, play, startBrowser, titleShown } from "./support.mjs";

test("the page starts and runs with its server gone", async () => {
  const session = await startBrowser();
  try {
    const page = await openPage(session);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await new Promise((resolve) => session.server.close(resolve));
    session.server.closeAllConnections?.();
    await page.reload();
    await titleShown(page);
    await play(page, DEMO);
    assert.deepEqual(page.errors, []);
    assert.equal(await page.evaluate(() => kubrant.web.hasEnded), false);
  } finally {
    await session.stop();
  }
});
