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

const Phone = { width: 375, height: 667, isMobile: true, hasTouch: true };

// The picture's CSS width at each screen and device scale: a whole number of device pixels a
// pixel where that fills three quarters of the room, else the room, reduced smoothly.
test("the picture fits the screen, sharp where it can be", async () => {
  const bytes = ExampleBytes("cube.txt");
  const cases = [
    [{ width: 1366, height: 768, deviceScaleFactor: 1 }, 640, true],
    [{ width: 1366, height: 768, deviceScaleFactor: 1.25 }, 512, true],
    [{ width: 1093, height: 614, deviceScaleFactor: 1.25 }, 512, true],
    [{ width: 1366, height: 768, deviceScaleFactor: 1.5 }, 1280 / 1.5, true],
    [{ width: 910, height: 512, deviceScaleFactor: 1.5 }, 640 / 1.5, true],
    [{ ...Phone, deviceScaleFactor: 2 }, 320, true],
    [{ ...Phone, deviceScaleFactor: 3 }, 375 - 32, false],
    [{ ...Phone, deviceScaleFactor: 1 }, 375 - 32, false],
  ];
  for (const [viewport, width, sharp] of cases) {
    const page = await session.browser.newPage();
    await page.setViewport(viewport);
    await page.goto(session.server.url + "#" + Fragment(bytes, ["view=30%2C20"]));
    await WaitFor(page, () => !!document.body.dataset.drawn);
    const name = JSON.stringify(viewport);
    const box = await Box(page, "#picture");
    // Within Chromium's layout unit, 1/64 of a CSS pixel.
    assert.ok(Math.abs(box.width - width) <= 1 / 64, `${name}: ${box.width}`);
    assert.ok(Math.abs(box.height - (width * 3) / 4) <= 1 / 64, name);
    const rendering = await page.$eval("#picture", (c) => getComputedStyle(c).imageRendering);
    assert.equal(rendering !== "auto", sharp, `${name}: ${rendering}`);
    // No sideways scrolling, and the picture in view when the page opens.
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth), name);
    assert.ok(box.y >= 0 && box.y + box.height <= viewport.height, `${name}: at ${box.y}`);
    await page.close();
  }
});

test("on a phone a finger turns and zooms the picture, and so do the buttons", async () => {
  const bytes = ExampleBytes("cube.txt");
  const page = await session.browser.newPage();
  await page.setViewport({ ...Phone, deviceScaleFactor: 2 });
  await page.goto(session.server.url + "#" + Fragment(bytes, ["view=30%2C20"]));
  await WaitFor(page, () => !!document.body.dataset.drawn);
  const expect = async (view) => {
    const program = await RunProgram(bytes, ["--view=" + view]);
    assert.equal(FirstDifference((await Shown(page)).pixels, DecodePng(program.png)), "");
  };
  const box = await Box(page, "#picture");
  const x = box.x + 40, y = box.y + box.height / 2;
  // Five steps of 24 pixels to the right, as five presses of the right arrow.
  await page.touchscreen.touchStart(x, y);
  for (let i = 1; i <= 10; i++) await page.touchscreen.touchMove(x + 12.5 * i, y);
  await page.touchscreen.touchEnd();
  await WaitFor(page, () => document.getElementById("angles").value === "105,20");
  await expect("105,20");
  assert.equal(await page.evaluate(() => scrollX), 0);
  for (const [button, view] of [["L", "90,20"], ["U", "90,35"], ["0", "30,20"]]) {
    await page.click(`#turn-buttons [data-key="${button}"]`);
    await WaitFor(page, (v) => document.getElementById("angles").value === v, view);
    await expect(view);
  }
  // Two fingers drawn apart by a third: one step nearer, as the + button.
  await page.click('#turn-buttons [data-key="+"]');
  const nearer = (await Shown(page)).pixels;
  await page.click('#turn-buttons [data-key="0"]');
  const cdp = await page.createCDPSession();
  const fingers = (spread) => [{ x: x + 100 - spread, y, id: 1 }, { x: x + 100 + spread, y, id: 2 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: fingers(60) });
  for (const spread of [65, 70, 75, 80])
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: fingers(spread) });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  assert.equal(FirstDifference((await Shown(page)).pixels, nearer), "");
  await page.close();
});

test("on a phone the picture and the failure come into view", async () => {
  const page = await session.browser.newPage();
  await page.setViewport({ ...Phone, deviceScaleFactor: 2 });
  await page.goto(session.server.url);
  await WaitFor(page, () => !!document.body.dataset.ready);
  const inView = (selector) => page.$eval(selector, (e) => {
    const r = e.getBoundingClientRect();
    return r.height > 0 && r.top >= 0 && r.top < innerHeight - 80;
  });
  await page.select("#example", "house.txt");
  await WaitFor(page, () => !!document.body.dataset.drawn);
  assert.ok(await inView("#picture"));
  await page.$eval("#model", (box) => {
    box.value = "25 solid\n";
    box.dispatchEvent(new Event("input"));
  });
  await page.$eval("#draw", (b) => b.scrollIntoView());
  await page.click("#draw");
  await WaitFor(page, () => document.getElementById("explanation").textContent !== "");
  assert.ok(await inView("#failure"));
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
  await page.close();
});

test("on a laptop a long error stays beside the fields, in view", async () => {
  const page = await session.browser.newPage();
  await page.setViewport({ width: 1366, height: 768 });
  const model = Buffer.from("4 x\r\n0 0 0\r\n1," + "5".repeat(3000) + " 0 0\r\n");
  await page.goto(session.server.url + "#" + Fragment(model));
  await WaitFor(page, () => !!document.body.dataset.drawn);
  const failure = await Box(page, "#failure"), fields = await Box(page, "#input");
  assert.ok(failure.x > fields.x + fields.width, "below the fields");
  assert.ok(failure.y < 768 / 2);
  assert.ok(await page.evaluate(() => document.documentElement.scrollWidth <= innerWidth));
  assert.match(await page.$eval("#explanation", (p) => p.textContent), /запятая вместо точки/);
  await page.close();
});
