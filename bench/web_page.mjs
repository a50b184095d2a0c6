// The web page in headless Chromium: from navigation to the first picture of a link, and from
// Ctrl+Enter to the picture drawn again, each beside a floor measured in the same run (a page
// of the same size that paints a 640 x 480 canvas from a plain script), and what the page
// loads, raw and compressed.
//
// usage: node bench/web_page.mjs PAGE_DIR [ROUNDS]
import fs from "node:fs";
import http from "node:http";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";

const [pageDir, roundsText] = process.argv.slice(2);
if (!pageDir) {
  console.error("usage: node bench/web_page.mjs PAGE_DIR [ROUNDS]");
  process.exit(2);
}
const rounds = Number(roundsText || 15);
const here = path.dirname(new URL(import.meta.url).pathname);
const puppeteer = createRequire(path.join(here, "../web/package.json"))("puppeteer-core");

// The floor: no module, no model, only the canvas painted.
const Floor = `<!doctype html><meta charset="utf-8"><body><canvas id="picture" width="640"
height="480"></canvas><script>
const c = document.getElementById("picture").getContext("2d"), image = c.createImageData(640, 480);
const pixels = new Uint32Array(image.data.buffer);
for (let i = 0; i < 640 * 480; i++) pixels[i] = 0xff000000 | ((i * 7) & 255) << 8 | 255;
c.putImageData(image, 0, 0);
document.body.dataset.drawn = String(performance.now());
</script>`;

const Types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".txt": "text/plain" };
const served = [];
const server = http.createServer((request, response) => {
  const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
  if (name === "/floor.html") {
    response.writeHead(200, { "Content-Type": "text/html" });
    response.end(Floor);
    return;
  }
  const file = path.join(pageDir, name === "/" ? "index.html" : name);
  if (!fs.existsSync(file) || fs.statSync(file).isDirectory()) {
    response.writeHead(404);
    response.end();
    return;
  }
  const body = fs.readFileSync(file);
  served.push({ name, body });
  response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream",
                            "Cache-Control": "no-store" });
  response.end(body);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions"],
});

async function DrawnAt(page, after) {
  for (;;) {
    const t = await page.evaluate(() => Number(document.body?.dataset.drawn || 0));
    if (t > after) return t;
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

// Milliseconds from navigation to the picture, for a fresh page each round.
async function FirstPicture(url) {
  const page = await browser.newPage();
  await page.goto(url);
  const t = await DrawnAt(page, 0);
  await page.close();
  return t;
}

async function KeyToPicture(url) {
  const page = await browser.newPage();
  await page.goto(url);
  let last = await DrawnAt(page, 0);
  const times = [];
  await page.evaluate(() => document.addEventListener("keydown", () => {
    window.keyAt = performance.now();
  }, { capture: true }));
  for (let i = 0; i < rounds; i++) {
    await page.keyboard.down("Control");
    await page.keyboard.press("Enter");
    await page.keyboard.up("Control");
    last = await DrawnAt(page, last);
    times.push(last - (await page.evaluate(() => window.keyAt)));
  }
  await page.close();
  return Median(times);
}

// The floor's "key": the canvas painted again by a plain script, timed in the page.
async function FloorRepaint() {
  const page = await browser.newPage();
  await page.goto(base + "floor.html");
  const times = [];
  for (let i = 0; i < rounds; i++) {
    times.push(await page.evaluate(() => {
      const t0 = performance.now();
      const c = document.getElementById("picture").getContext("2d");
      const image = c.createImageData(640, 480);
      const pixels = new Uint32Array(image.data.buffer);
      for (let j = 0; j < 640 * 480; j++) pixels[j] = 0xffff0000 | ((j * 3) & 255) << 8;
      c.putImageData(image, 0, 0);
      return performance.now() - t0;
    }));
  }
  await page.close();
  return Median(times);
}

function Median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const model = fs.readFileSync(path.join(pageDir, "examples", "house.txt"));
let fragment = "model=";
for (const b of model) {
  const c = String.fromCharCode(b);
  fragment += /[A-Za-z0-9\-_.~]/.test(c) ? c : "%" + b.toString(16).toUpperCase().padStart(2, "0");
}
const link = base + "#" + fragment + "&labels";

await FirstPicture(link); // the browser's own start, not the page's
served.length = 0;
const pageTimes = [], floorTimes = [];
for (let i = 0; i < rounds; i++) {
  pageTimes.push(await FirstPicture(link));
  floorTimes.push(await FirstPicture(base + "floor.html"));
}
const firstLoad = served.slice(0, served.length / rounds);
const raw = firstLoad.reduce((sum, f) => sum + f.body.length, 0);
const compressed = firstLoad.reduce((sum, f) => sum + zlib.gzipSync(f.body, { level: 9 }).length, 0);
const first = Median(pageTimes), floor = Median(floorTimes);
const key = await KeyToPicture(link), floorKey = await FloorRepaint();

console.log(`web page, ${rounds} rounds, medians:`);
console.log(`  navigation to first picture: ${first.toFixed(1)} ms; floor page ${floor.toFixed(1)} ms; ` +
            `ratio ${(first / floor).toFixed(2)}`);
console.log(`  Ctrl+Enter to picture drawn again: ${key.toFixed(2)} ms; ` +
            `floor canvas repaint ${floorKey.toFixed(2)} ms; ratio ${(key / floorKey).toFixed(2)}`);
console.log(`  loaded: ${firstLoad.length} files, ${(raw / 1024).toFixed(1)} KB, ` +
            `${(compressed / 1024).toFixed(1)} KB compressed (gzip -9)`);
await browser.close();
server.close();
