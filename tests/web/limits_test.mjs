// What the page does with what it cannot draw: a broken link, a huge or hostile text.
import assert from "node:assert/strict";
import { test } from "node:test";
import { Open, RunProgram, UseBrowser, Shown, WaitFor } from "./support.mjs";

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
  const texts = [
    Buffer.alloc(1 << 20, "9"), // one number of a million digits
    Buffer.from("20\r\n" + "1E38 ".repeat(200000)),
    Buffer.concat([Buffer.from("8 x\r\n"), Buffer.alloc(1 << 20, 0xff)]),
  ];
  for (const bytes of texts) {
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
    const shown = await Shown(page);
    assert.equal(shown.report, program.stdout.replace(/\r?\n$/, ""));
    assert.notEqual(shown.report, "");
    assert.deepEqual(page.errors, []);
    await page.close();
  }
});
