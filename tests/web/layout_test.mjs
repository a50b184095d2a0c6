// How the page is laid out for those who read it: on paper, by a screen reader, from the
// keyboard, on a phone and at a laptop's fractional scale.
import assert from "node:assert/strict";
import { test } from "node:test";
import { DecodePng, ExampleBytes, FirstDifference, Fragment, Open, RunProgram, Shown,
         UseBrowser, WaitFor } from "./support.mjs";

const session = UseBrowser();
const Box = (page, selector) => page.$eval(selector, (e) => {
  const r = e.getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height,
           display: getComputedStyle(e).display };
});

test("printed: the picture at the page's width and the facts, no controls", async () => {
  const page = await Open(session.browser, session.server.url + "#" +
                          Fragment(ExampleBytes("cube.txt"), ["view=cabinet"]));
  // An A4 sheet's width at 96 dots an inch, less its margins: narrower than the picture.
  await page.setViewport({ width: 700, height: 1000 });
  await page.emulateMediaType("print");
  const body = await Box(page, "body"), picture = await Box(page, "#picture");
  assert.equal(picture.width, body.width);
  assert.equal(picture.height, (body.width * 480) / 640);
  assert.notEqual((await Box(page, "#facts")).display, "none");
  for (const control of ["#input", "#turn-buttons"])
    assert.equal((await Box(page, control)).display, "none", control);
  await page.close();
});

test("a screen reader hears the facts as the picture's text, the failures as they come", async () => {
  const page = await Open(session.browser, session.server.url + "#" + Fragment(ExampleBytes("cube.txt")));
  const canvas = await page.$("#picture");
  const node = await page.accessibility.snapshot({ root: canvas });
  assert.equal(node.role, "image");
  assert.equal(node.name, "Рисунок: многогранник и его сечение плоскостью");
  assert.equal(node.description.replace(/\s+/g, " ").trim(),
               (await Shown(page)).facts.replace(/\s+/g, " ").trim());
  const live = await page.$eval("#failure", (f) => f.getAttribute("role"));
  assert.equal(live, "alert");
  await page.close();
});

test("the file button shows the keyboard's focus", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  await page.focus("#example");
  await page.keyboard.press("Tab");
  assert.equal(await page.evaluate(() => document.activeElement.id), "file");
  const outline = await page.$eval("label.file", (l) => getComputedStyle(l).outlineStyle);
  assert.notEqual(outline, "none");
  await page.close();
});
