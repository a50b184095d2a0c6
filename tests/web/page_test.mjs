// Every example and a table of models, each opened by a link: the canvas shows the pixels of
// the PNG the program writes for the same model, and the facts, the report line and the
// explanation are the program's own.
import assert from "node:assert/strict";
import { test } from "node:test";
import { AsTyped, Examples, ExampleBytes, FirstDifference, Fragment, DecodePng, Open, RunProgram,
         UseBrowser, Shown } from "./support.mjs";

// A right prism on a regular n-gon cut half-way up: a section of n corners.
function Prism(n) {
  const lines = [`${2 * n} prism`];
  for (const z of [0, 100])
    for (let i = 0; i < n; i++) {
      const a = (2 * Math.PI * i) / n;
      lines.push(`${(150 + 100 * Math.cos(a)).toFixed(3)} ${(150 + 100 * Math.sin(a)).toFixed(3)} ${z}`);
    }
  lines.push("0 0 50   1 0 50   0 1 50");
  for (let r = 0; r < 2 * n; r++) {
    const row = new Array(2 * n).fill(0);
    const ring = Math.floor(r / n) * n, i = r % n;
    row[ring + ((i + 1) % n)] = row[ring + ((i + n - 1) % n)] = 1;
    row[(r + n) % (2 * n)] = 1;
    lines.push(row.join(" "));
  }
  return Buffer.from(lines.join("\r\n") + "\r\n");
}

const Cube = (plane) => Buffer.from(
  "8 cube\r\n0 0 0\r\n100 0 0\r\n100 100 0\r\n0 100 0\r\n0 0 100\r\n100 0 100\r\n100 100 100\r\n" +
  "0 100 100\r\n" + plane + "\r\n" +
  "0 1 0 1 1 0 0 0\r\n1 0 1 0 0 1 0 0\r\n0 1 0 1 0 0 1 0\r\n1 0 1 0 0 0 0 1\r\n" +
  "1 0 0 0 0 1 0 1\r\n0 1 0 0 1 0 1 0\r\n0 0 1 0 0 1 0 1\r\n0 0 0 1 1 0 1 0\r\n");

const Cases = [
  ...Examples.map((name) => ({ name, bytes: ExampleBytes(name) })),
  ...[3, 4, 5, 6, 7, 8, 9, 10].map((n) => ({ name: `${n} corners`, bytes: Prism(n) })),
  { name: "labels", bytes: ExampleBytes("cube.txt"), flags: ["labels"] },
  { name: "fit", bytes: ExampleBytes("house.txt"), flags: ["fit"] },
  { name: "cabinet", bytes: ExampleBytes("octahedron.txt"), flags: ["labels"], view: "cabinet" },
  { name: "dimetric, hidden solid", bytes: ExampleBytes("prism.txt"), view: "dimetric",
    hidden: "solid" },
  { name: "angles", bytes: ExampleBytes("cube.txt"), view: "-30,25.5" },
  { name: "angles as typed, a space after the comma", bytes: ExampleBytes("prism.txt"),
    view: "30, 20" },
  { name: "standard, hidden dashed", bytes: ExampleBytes("pyramid.txt"), hidden: "dashed" },
  { name: "not convex, in a view", bytes: ExampleBytes("house.txt"), view: "isometric" },
  { name: "no section", bytes: Cube("0 0 500   1 0 500   0 1 500") },
  { name: "error 106", bytes: Buffer.from("4 tetrahedron\r\n0 0 0\r\n1,5 0 0\r\n") },
  { name: "error 201", bytes: Buffer.from("25 solid\r\n") },
  { name: "error 205", bytes: Buffer.from("2\r\n1E38 0 0\r\n-1E38 0 0\r\n") },
  { name: "error 207", bytes: Buffer.from("2\r\n0 0 0\r\n0 0 1E10\r\n0 0 0 0 0 0 0 0 0\r\n0 1\r\n1 0\r\n") },
  { name: "empty", bytes: Buffer.alloc(0) },
  { name: "not UTF-8", bytes: Buffer.concat([Buffer.from("4 \xea\xf3\xe1\r\n", "latin1"),
                                             ExampleBytes("tetrahedron.txt").subarray(15)]) },
];

const session = UseBrowser();

// Pages side by side: each case is its own page and its own scratch folder.
test("opened by link", { concurrency: 6 }, async (t) => {
  await Promise.all(Cases.map((c) => t.test(c.name, async () => {
    const flags = c.flags || [], keys = [], args = flags.map((f) => "--" + f);
    if (c.view) {
      keys.push("view=" + encodeURIComponent(c.view));
      args.push("--view=" + c.view);
    }
    if (c.hidden) {
      keys.push("hidden=" + c.hidden);
      args.push("--hidden=" + c.hidden);
    }
    const program = await RunProgram(c.bytes, args);
    const page = await Open(session.browser,
                            session.server.url + "#" + Fragment(c.bytes, [...keys, ...flags]));
    const shown = await Shown(page);
    assert.deepEqual(page.errors, []);
    if (program.code === 0) {
      assert.ok(program.png, "the program wrote no picture");
      assert.ok(shown.pixels, "the page shows no picture");
      assert.equal(FirstDifference(shown.pixels, DecodePng(program.png)), "");
      assert.equal(shown.facts, program.facts);
      assert.equal(shown.report + shown.explanation, "");
      assert.equal(shown.note, AsTyped(program.stderr.replace(/\n$/, "")));
    } else {
      assert.equal(shown.pixels, null, "a failing model shows no picture");
      assert.equal(shown.facts, "");
      assert.equal(shown.report, program.stdout.replace(/\r?\n$/, ""));
      assert.equal(shown.explanation + "\n", AsTyped(program.stderr));
    }
    await page.close();
  })));
});

// The README's picture of the page: a model in the cabinet view, its vertices numbered.
test("screenshot", async () => {
  const target = process.env.POLYSECTION_PAGE_SCREENSHOT;
  if (!target) return;
  const page = await Open(session.browser, session.server.url + "#" + Fragment(ExampleBytes("prism.txt"), ["view=cabinet", "labels"]));
  await page.setViewport({ width: 1180, height: 760 });
  await page.screenshot({ path: target });
  await page.close();
});
