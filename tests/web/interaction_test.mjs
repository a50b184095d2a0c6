// What a person does on the page: opens or drops a file, chooses an example, draws with
// Ctrl+Enter, saves the PNG, sends the link on.
import assert from "node:assert/strict";
import { test, after } from "node:test";
import { ExampleBytes, FirstDifference, Fragment, DecodePng, Open, RunProgram, UseBrowser,
         Shown, WaitFor, fs, os, path } from "./support.mjs";

const session = UseBrowser();
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "polysection-page-"));
after(() => fs.rmSync(scratch, { recursive: true, force: true }));

const Drawn = (page, since) =>
  WaitFor(page, (t) => Number(document.body.dataset.drawn || 0) > t, since);
const DrawnAt = (page) => page.evaluate(() => Number(document.body.dataset.drawn || 0));

async function ExpectProgramPicture(page, bytes) {
  const program = await RunProgram(bytes);
  const shown = await Shown(page);
  assert.equal(FirstDifference(shown.pixels, DecodePng(program.png)), "");
  assert.equal(shown.facts, program.facts);
}

test("a file opened from the disk", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  const file = path.join(scratch, "house.txt");
  fs.writeFileSync(file, ExampleBytes("house.txt"));
  const input = await page.$("#file");
  await input.uploadFile(file);
  await Drawn(page, 0);
  await ExpectProgramPicture(page, ExampleBytes("house.txt"));
  await page.close();
});

test("a file dropped on the page", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  const bytes = ExampleBytes("octahedron.txt");
  await page.evaluate((data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(data)], "octahedron.txt"));
    document.getElementById("model").dispatchEvent(
      new DragEvent("drop", { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, [...bytes]);
  await Drawn(page, 0);
  await ExpectProgramPicture(page, bytes);
  await page.close();
});

test("an example chosen, an edit drawn with Ctrl+Enter", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  await page.select("#example", "prism.txt");
  await Drawn(page, 0);
  await ExpectProgramPicture(page, ExampleBytes("prism.txt"));
  // An edit: the text box is the model from then on.
  const before = await DrawnAt(page);
  const text = ExampleBytes("cube.txt").toString().replace(/\r\n/g, "\n");
  await page.$eval("#model", (box, t) => {
    box.value = t;
    box.dispatchEvent(new Event("input"));
  }, text);
  await page.focus("#model");
  await page.keyboard.down("Control");
  await page.keyboard.press("Enter");
  await page.keyboard.up("Control");
  await Drawn(page, before);
  await ExpectProgramPicture(page, Buffer.from(text));
  await page.close();
});

test("Скачать PNG saves the bytes the program writes", async () => {
  for (const name of ["cube.txt", "house.txt"]) {
    const bytes = ExampleBytes(name);
    const page = await Open(session.browser, session.server.url + "#" + Fragment(bytes));
    const folder = fs.mkdtempSync(path.join(scratch, "download-"));
    const cdp = await page.createCDPSession();
    await cdp.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: folder,
                                                    eventsEnabled: true });
    const done = new Promise((resolve) => cdp.on("Browser.downloadProgress", (e) => {
      if (e.state === "completed") resolve();
    }));
    await page.click("#download");
    await done;
    const saved = fs.readdirSync(folder);
    assert.equal(saved.length, 1);
    assert.deepEqual(fs.readFileSync(path.join(folder, saved[0])), (await RunProgram(bytes)).png);
    await page.close();
  }
});

test("the copied link opens the same picture", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  await page.select("#example", "pyramid.txt");
  await Drawn(page, 0);
  await page.click("#labels");
  const before = await DrawnAt(page);
  await page.click("#draw");
  await Drawn(page, before);
  await page.click("#copy-link");
  await page.waitForSelector("#link-copied:not([hidden])");
  const link = page.url();
  assert.match(link, /#model=.*&labels$/);
  const first = await Shown(page);
  const again = await Open(session.browser, link);
  const second = await Shown(again);
  assert.equal(FirstDifference(second.pixels, first.pixels), "");
  assert.equal(second.facts, first.facts);
  assert.equal(await again.$eval("#labels", (box) => box.checked), true);
  await page.close();
  await again.close();
});

test("the arrow keys and dragging turn an AZ,EL view as the program's window does", async () => {
  const bytes = ExampleBytes("cube.txt");
  const page = await Open(session.browser, session.server.url + "#" + Fragment(bytes, ["view=30%2C20"]));
  const turned = async (press) => {
    const before = await DrawnAt(page);
    await press();
    await Drawn(page, before);
  };
  for (const key of ["ArrowRight", "ArrowRight", "ArrowUp"]) await turned(() => page.keyboard.press(key));
  assert.equal(await page.$eval("#angles", (box) => box.value), "60,35");
  assert.match(page.url(), /&view=60%2C35$/);
  const program = await RunProgram(bytes, ["--view=60,35"]);
  assert.equal(FirstDifference((await Shown(page)).pixels, DecodePng(program.png)), "");
  // Two steps to the left and one down by dragging: back where it started.
  const box = await (await page.$("#picture")).boundingBox();
  await page.mouse.move(box.x + 300, box.y + 200);
  await page.mouse.down();
  await turned(() => page.mouse.move(box.x + 300 - 50, box.y + 200 + 26, { steps: 4 }));
  await page.mouse.up();
  assert.equal(await page.$eval("#angles", (b) => b.value), "30,20");
  // + zooms in, 0 goes back to the view the link gave.
  await turned(() => page.keyboard.press("+"));
  const start = await RunProgram(bytes, ["--view=30,20"]);
  assert.notEqual(FirstDifference((await Shown(page)).pixels, DecodePng(start.png)), "");
  await turned(() => page.keyboard.press("0"));
  assert.equal(FirstDifference((await Shown(page)).pixels, DecodePng(start.png)), "");
  await page.close();
});

test("the example list asks before it replaces an edited text", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  await page.select("#example", "prism.txt");
  await Drawn(page, 0);
  // Unedited, the next example simply replaces it.
  let before = await DrawnAt(page);
  await page.select("#example", "cube.txt");
  await Drawn(page, before);
  const edited = ExampleBytes("house.txt").toString();
  await page.$eval("#model", (box, t) => {
    box.value = t;
    box.dispatchEvent(new Event("input"));
  }, edited);
  const asked = [];
  let answer = false;
  page.on("dialog", (d) => {
    asked.push(d.message());
    answer ? d.accept() : d.dismiss();
  });
  await page.select("#example", "pyramid.txt");
  await WaitFor(page, () => document.getElementById("example").value === "cube.txt");
  assert.deepEqual(asked, ["Заменить изменённый текст модели примером «pyramid.txt»?"]);
  assert.equal(await page.$eval("#model", (box) => box.value), edited);
  answer = true;
  before = await DrawnAt(page);
  await page.select("#example", "pyramid.txt");
  await Drawn(page, before);
  assert.equal(asked.length, 2);
  await ExpectProgramPicture(page, ExampleBytes("pyramid.txt"));
  await page.close();
});

// Every control of the drawing draws again at once, as the view lists do; the angles typed
// are where a turn starts.
test("every control redraws alike", async () => {
  const bytes = ExampleBytes("prism.txt");
  const page = await Open(session.browser, session.server.url + "#" + Fragment(bytes));
  const expect = async (args) => {
    const program = await RunProgram(bytes, args);
    assert.equal(FirstDifference((await Shown(page)).pixels, DecodePng(program.png)), "");
    assert.equal((await Shown(page)).facts, program.facts);
  };
  const changed = async (change) => {
    const before = await DrawnAt(page);
    await change();
    await Drawn(page, before);
  };
  await changed(() => page.click("#labels"));
  await expect(["--labels"]);
  await changed(() => page.click("#fit"));
  await expect(["--labels", "--fit"]);
  await changed(() => page.select("#view", "angles"));
  await expect(["--labels", "--fit", "--view=30,20"]);
  await changed(async () => {
    await page.$eval("#angles", (box) => (box.value = ""));
    await page.type("#angles", "45, 10");
    await page.keyboard.press("Enter");
  });
  await expect(["--labels", "--fit", "--view=45, 10"]);
  // Angles refused, then mended: the picture is back at the mended ones.
  await changed(async () => {
    await page.$eval("#angles", (box) => (box.value = ""));
    await page.type("#angles", "45;10");
    await page.keyboard.press("Enter");
  });
  assert.equal((await Shown(page)).pixels, null);
  await changed(async () => {
    await page.$eval("#angles", (box) => (box.value = ""));
    await page.type("#angles", "45,10");
    await page.keyboard.press("Enter");
  });
  await expect(["--labels", "--fit", "--view=45,10"]);
  // Typed, not yet drawn: the arrow turns from the typed angles.
  await page.$eval("#angles", (box) => (box.value = "0,0"));
  await page.focus("#draw");
  await changed(() => page.keyboard.press("ArrowRight"));
  assert.equal(await page.$eval("#angles", (box) => box.value), "15,0");
  await expect(["--labels", "--fit", "--view=15,0"]);
  await page.close();
});

test("the link button copies where there is a clipboard and says so where there is none", async () => {
  const url = session.server.url + "#" + Fragment(ExampleBytes("cube.txt"));
  const context = session.browser.defaultBrowserContext();
  await context.overridePermissions(session.server.url.replace(/\/$/, ""),
                                    ["clipboard-read", "clipboard-sanitized-write"]);
  const page = await Open(session.browser, url);
  await page.click("#copy-link");
  await page.waitForSelector("#link-copied:not([hidden])");
  assert.match(await page.$eval("#link-copied", (p) => p.textContent), /^Ссылка скопирована/);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), page.url());
  // As over plain http from another computer: no clipboard at all.
  await page.evaluate(() => Object.defineProperty(navigator, "clipboard", { value: undefined }));
  await page.click("#copy-link");
  await page.waitForSelector("#link-text:not([hidden])");
  assert.match(await page.$eval("#link-copied", (p) => p.textContent), /скопируйте её сами/);
  const selected = await page.evaluate(() => {
    const box = document.getElementById("link-text");
    return document.activeElement === box ? box.value.slice(box.selectionStart, box.selectionEnd) : "";
  });
  assert.equal(selected, page.url());
  await context.clearPermissionOverrides();
  await page.close();
});

test("the same file chosen again is read again", async () => {
  const page = await Open(session.browser, session.server.url, { drawn: false });
  const file = path.join(scratch, "again.txt");
  for (const name of ["house.txt", "octahedron.txt"]) {
    fs.writeFileSync(file, ExampleBytes(name));
    const before = await DrawnAt(page);
    await (await page.$("#file")).uploadFile(file);
    await Drawn(page, before);
    await ExpectProgramPicture(page, ExampleBytes(name));
  }
  await page.close();
});
