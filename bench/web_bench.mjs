// The page's figures, for scripts/bench: the time from the start of a page load to the title
// picture on the canvas, and the bytes the page downloads (program, data files, scripts, page).
// Each load is a first visit: a new browser context, so nothing comes from a cache.
//
//   node bench/web_bench.mjs [LOADS]      (KUBRANT_SITE: the built page)
//
// Prints one JSON object: titleMs and filesMs (the median over the loads of the title picture,
// and of the moment the last file had arrived), bytes (the file bytes the server sent for one
// load, the offline copy's requests included) and files (each file's size).
import { startBrowser } from "../tests/web/support.mjs";

const loads = Number(process.argv[2] || 9);
const session = await startBrowser();
const titles = [], arrivals = [];
let bytes = 0, files = {};
try {
  for (let i = 0; i < loads; ++i) {
    const context = await session.browser.createBrowserContext();
    const page = await context.newPage();
    session.server.bytesSent = 0;
    await page.goto(session.url);
    await page.waitForFunction(() => window.kubrant && kubrant.web.firstPictureMs !== null, { timeout: 15000 });
    await page.evaluate(() => navigator.serviceWorker.ready);
    bytes = session.server.bytesSent;
    const figures = await page.evaluate(() => {
      const entries = [performance.getEntriesByType("navigation")[0], ...performance.getEntriesByType("resource")];
      const files = {};
      for (const e of entries) files[new URL(e.name).pathname] = e.decodedBodySize;
      return {
        title: kubrant.web.firstPictureMs,
        arrived: Math.max(...entries.map((e) => e.responseEnd)),
        files,
      };
    });
    titles.push(figures.title);
    arrivals.push(figures.arrived);
    files = figures.files;
    await context.close();
  }
} finally {
  await session.stop();
}
const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
console.log(JSON.stringify({ titleMs: median(titles), filesMs: median(arrivals), bytes, files, loads }));
