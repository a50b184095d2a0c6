// What the browser tests share: the page served from its folder on a loopback port, headless
// Chromium, the program run on the same model in a scratch folder, and PNG decoding.
import { spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { createRequire } from "node:module";
import { after, before } from "node:test";

// usage: node TEST.mjs PAGE_DIR PROGRAM EXAMPLES_DIR
export const [PageDir, Program, ExamplesDir] = process.argv.slice(2);
if (!PageDir || !Program || !ExamplesDir) {
  console.error("usage: node TEST.mjs PAGE_DIR PROGRAM EXAMPLES_DIR");
  process.exit(2);
}

const here = path.dirname(new URL(import.meta.url).pathname);
const puppeteer = createRequire(path.join(here, "../../web/package.json"))("puppeteer-core");

const Types = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css",
                ".wasm": "application/wasm", ".txt": "text/plain" };

// Serves PageDir on 127.0.0.1; resolves to {url, close, served} where served lists each
// request's path and the bytes sent.
export function Serve() {
  const served = [];
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = path.join(PageDir, name === "/" ? "index.html" : name);
    if (!file.startsWith(PageDir) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    served.push({ name, bytes: body });
    response.writeHead(200, { "Content-Type": Types[path.extname(file)] || "application/octet-stream",
                              "Cache-Control": "no-store" });
    response.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      resolve({ url: `http://127.0.0.1:${server.address().port}/`, served,
                close: () => new Promise((done) => server.close(done)) });
    });
  });
}

// The server and the browser of one test file, started before its tests and ended after.
export function UseBrowser() {
  const session = {};
  before(async () => {
    session.server = await Serve();
    session.browser = await Launch();
  });
  after(async () => {
    await session.browser.close();
    await session.server.close();
  });
  return session;
}

export function Launch() {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    args: ["--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-extensions"],
  });
}

export function Fragment(bytes, flags = []) {
  let out = "";
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    out += b < 0x80 && /[A-Za-z0-9\-_.~]/.test(c) ? c : "%" + b.toString(16).toUpperCase().padStart(2, "0");
  }
  return ["model=" + out, ...flags].join("&");
}

// Polls the page until test (a function of the page's body dataset) holds; the page's own
// clock marks each drawing in dataset.drawn.
export async function WaitFor(page, test, arg) {
  const deadline = Date.now() + 30000;
  for (;;) {
    if (await page.evaluate(test, arg)) return;
    if (Date.now() > deadline) throw new Error("the page did not get there in 30 s: " + test);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Opens url and waits until the page has drawn (or, with drawn false, is ready).
export async function Open(browser, url, { drawn = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  const errors = [];
  page.on("pageerror", (e) => errors.push(String(e)));
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.errors = errors;
  await page.goto(url);
  await WaitFor(page, drawn ? () => !!document.body.dataset.drawn : () => !!document.body.dataset.ready);
  return page;
}

// What the page shows: the canvas's RGB pixels (null when hidden), facts, report, explanation.
export async function Shown(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("picture");
    let pixels = null;
    if (!canvas.hidden) {
      const data = canvas.getContext("2d").getImageData(0, 0, 640, 480).data;
      pixels = [];
      for (let i = 0; i < data.length; i += 4) pixels.push(data[i], data[i + 1], data[i + 2]);
    }
    const text = (id) => document.getElementById(id).textContent;
    // What is drawn is what a person sees: hidden by the attribute and by the style alike.
    if (getComputedStyle(canvas).display === "none") pixels = null;
    return { pixels, facts: text("facts"), report: text("report"), explanation: text("explanation"),
             note: text("note") };
  });
}

// The program on the model bytes, named model.txt in a scratch folder as on the page:
// {code, stdout, stderr, facts, png (the bytes -o writes, or null)}. facts is stdout, as the page
// gives it too: the page decides the section in exact numbers as the program does.
export async function RunProgram(bytes, flags = []) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "polysection-web-"));
  try {
    fs.writeFileSync(path.join(dir, "model.txt"), bytes);
    const [info, picture] = await Promise.all([
      Run(["--info", ...flags, "model.txt"], dir),
      Run(["-o", "x.png", ...flags, "model.txt"], dir),
    ]);
    const pngPath = path.join(dir, "x.png");
    return {
      code: info.code,
      stdout: info.stdout,
      stderr: info.stderr,
      facts: info.stdout,
      png: picture.code === 0 && fs.existsSync(pngPath) ? fs.readFileSync(pngPath) : null,
    };
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// The program's words for the model file it read, as the page says them of a text it was
// given by a link or typed: the file in its memory is no file the user has seen.
export const AsTyped = (text) =>
  text.replaceAll("Файл «model.txt»", "Текст модели").replaceAll("файл «model.txt»", "текст модели");

function Run(args, cwd) {
  return new Promise((resolve) => {
    const child = spawn(Program, args, { cwd, stdio: ["ignore", "pipe", "pipe"] });
    const out = [], err = [];
    child.stdout.on("data", (d) => out.push(d));
    child.stderr.on("data", (d) => err.push(d));
    child.on("close", (code) => resolve({ code, stdout: Buffer.concat(out).toString(),
                                          stderr: Buffer.concat(err).toString() }));
  });
}

// RGB of every pixel of a 4-bit palette PNG as the program writes it.
export function DecodePng(png) {
  let at = 8, palette = null, width = 0, height = 0;
  const idat = [];
  while (at < png.length) {
    const length = png.readUInt32BE(at), type = png.toString("latin1", at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 4 || data[9] !== 3) throw new Error("not a 4-bit palette PNG");
    } else if (type === "PLTE") {
      palette = data;
    } else if (type === "IDAT") {
      idat.push(data);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const rowBytes = width / 2, pixels = [];
  for (let y = 0; y < height; y++) {
    if (raw[y * (rowBytes + 1)] !== 0) throw new Error("a filtered row");
    for (let x = 0; x < width; x++) {
      const byte = raw[y * (rowBytes + 1) + 1 + (x >> 1)];
      const index = x & 1 ? byte & 15 : byte >> 4;
      pixels.push(palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]);
    }
  }
  return pixels;
}

// The first differing pixel of two RGB lists, as text, or "" when they are equal.
export function FirstDifference(a, b) {
  if (a.length !== b.length) return `${a.length / 3} pixels against ${b.length / 3}`;
  for (let i = 0; i < a.length; i += 3) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) {
      const p = i / 3;
      return `pixel (${p % 640}, ${Math.floor(p / 640)}): ${a.slice(i, i + 3)} against ${b.slice(i, i + 3)}`;
    }
  }
  return "";
}

export const Examples = fs.readdirSync(ExamplesDir).filter((n) => n.endsWith(".txt")).sort();
export const ExampleBytes = (name) => fs.readFileSync(path.join(ExamplesDir, name));
export { fs, os, path };
