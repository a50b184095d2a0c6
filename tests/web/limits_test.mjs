// What the page does with what it cannot draw: a broken link, a huge or hostile text.
import assert from "node:assert/strict";
import { test } from "node:test";
import { ExampleBytes, Fragment, Open, PageDir, RunProgram, UseBrowser, Shown, WaitFor,
         path } from "./support.mjs";

const session = UseBrowser();

test("a broken link says so and shows the empty page", async () => {
  const broken = [
    ["model=%G1", "значение «model» закодировано неверно"],
    ["model=4&model=4", "«model» указан дважды"],
    ["model=4&view=cabinet&view=standard", "«view» указан дважды"],
    ["model=4&view=sideways", "вид «sideways» не распознан"],
    ["model=4&view=30%2C91", "вид «30,91» не распознан"],
    ["model=4&hidden=dotted", "«hidden» может быть только dashed или solid"],
    ["colour=red", "неизвестный параметр «colour»"],
    ["model", "у «model» нет значения"],
    ["model=1&labels=maybe", "у флага «labels» неверное значение"],
  ];
  for (const [fragment, why] of broken) {
    const page = await Open(session.browser, session.server.url + "#" + fragment, { drawn: false });
    const message = await page.$eval("#link-error", (p) => (p.hidden ? "" : p.textContent));
    assert.equal(message, `Ссылка повреждена: ${why}. Страница открыта пустой.`);
    const shown = await Shown(page);
    assert.deepEqual(shown, { pixels: null, facts: "", report: "", explanation: "", note: "" });
    assert.equal(await page.$eval("#model", (box) => box.value), "");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

test("a huge or hostile text ends with the program's report", async () => {
  // Each with the size the page says it has.
  const texts = [
    [Buffer.alloc(1 << 20, "9"), "1 МБ"], // one number of a million digits
    [Buffer.from("20\r\n" + "1E38 ".repeat(200000)), "977 КБ"],
    [Buffer.concat([Buffer.from("8 x\r\n"), Buffer.alloc(5 << 20, 0xff)]), "5 МБ"],
  ];
  for (const [bytes, size] of texts) {
    const program = await RunProgram(bytes);
    const page = await Open(session.browser, session.server.url, { drawn: false });
    // The bytes go in exactly as a dropped file would bring them.
    await page.evaluate((b64) => {
      const data = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
      const transfer = new DataTransfer();
      transfer.items.add(new File([data], "big.txt"));
      document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: transfer, bubbles: true,
                                                          cancelable: true }));
    }, bytes.toString("base64"));
    await WaitFor(page, () => !!document.body.dataset.drawn);
    const cut = await page.$eval("#model-cut", (p) => p.textContent);
    assert.ok(cut.startsWith(`Модель велика (${size}): `), cut);
    const shown = await Shown(page);
    assert.equal(shown.report, program.stdout.replace(/\r?\n$/, ""));
    assert.notEqual(shown.report, "");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});

// A picture, then what cannot be drawn: the picture, its download and its facts go, and the
// failure is told beside where the picture was, naming what the user gave.
test("a failure after a success leaves no picture", async () => {
  const page = await Open(session.browser, session.server.url + "#" + Fragment(ExampleBytes("cube.txt")));
  const failures = [
    [async () => {
      await page.$eval("#model", (box) => {
        box.value = "4 tetrahedron\n0 0 0\n1,5 0 0\n";
        box.dispatchEvent(new Event("input"));
      });
      await page.click("#draw");
    }, /^Текст модели, строка 3, столбец 1: «1,5» — не число/],
    [() => page.evaluate(() => (location.hash = "model=4&view=sideways")), null],
    [async () => {
      await page.select("#view", "angles");
      await page.$eval("#angles", (box) => (box.value = "30;20"));
      await page.click("#draw");
    }, /^Вид «30;20» не распознан/],
  ];
  for (const [fail, explanation] of failures) {
    await page.evaluate((b) => (location.hash = b), Fragment(ExampleBytes("cube.txt")));
    await WaitFor(page, () => getComputedStyle(document.getElementById("picture")).display !== "none");
    assert.equal(await page.$eval("#download", (b) => b.disabled), false);
    const before = await page.evaluate(() => Number(document.body.dataset.drawn || 0));
    await fail();
    await WaitFor(page, (t) => Number(document.body.dataset.drawn || 0) > t ||
                               !document.getElementById("link-error").hidden, before);
    const shown = await Shown(page);
    assert.equal(shown.pixels, null);
    assert.equal(shown.facts, "");
    assert.equal(await page.$eval("#download", (b) => b.disabled), true);
    if (explanation) {
      assert.match(shown.explanation, explanation);
      assert.equal(await page.$eval("#failure", (f) => f.getAttribute("role")), "alert");
    }
  }
  // The report line is there, said to be the program's.
  await page.evaluate(() => (location.hash = "model=4%20x%0D%0A0%200%200%0D%0A1%2C5"));
  await WaitFor(page, () => document.getElementById("report").textContent !== "");
  assert.match(await page.$eval("#report-line", (p) => (p.hidden ? "" : p.textContent)),
               /^Строка отчёта программы .*Runtime error 106 at /s);
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("opened from the disk, the page says to serve its folder", async () => {
  const page = await session.browser.newPage();
  await page.goto("file://" + path.join(PageDir, "index.html"));
  await WaitFor(page, () => !!document.body.dataset.ready);
  const message = await page.$eval("#no-module", (p) => (p.hidden ? "" : p.textContent));
  assert.match(message, /^Страница открыта как файл .*make web-serve/);
  assert.equal(await page.$eval("#draw", (b) => b.disabled), true);
  await page.close();
});

test("a program that does not load is said so, not left silent", async () => {
  const page = await session.browser.newPage();
  await page.setRequestInterception(true);
  page.on("request", (r) => (r.url().endsWith(".wasm") ? r.abort() : r.continue()));
  await page.goto(session.server.url);
  await WaitFor(page, () => !!document.body.dataset.ready);
  const message = await page.$eval("#no-module", (p) => (p.hidden ? "" : p.textContent));
  assert.match(message, /^Программа страницы \(polysection\.wasm\) не загрузилась: .*make web-serve/);
  await page.close();
});
