// The page: a model file's text in, the program's picture, facts or error report out, and the
// whole problem in the link after '#', as key=value pairs joined by '&', each value
// percent-encoded: model=<the file's bytes>, view=<as --view takes it>, hidden=dashed|solid,
// and the flags labels and fit.
"use strict";

const ModelFile = "model.txt";
const Width = 640, Height = 480;

const Page = {
  module: null,
  // The model's bytes exactly as loaded (an example, a file, a link); null once the text is
  // edited, when the text box is the model.
  bytes: null,
  // The file's or the example's name; empty for a typed text or a link's.
  name: "",
  // The text box's value when it was last loaded, to know an edit that loading would lose.
  loaded: "",
  // The example the list showed before a change, to put back when the user keeps the edit.
  example: "",
  frame: null,
  palette: null,
  // The view the picture was drawn or last turned in, as --view takes it.
  drawnView: "",
  // Whether the model was drawn, or tried and failed: the controls draw it again then.
  tried: false,
};

const $ = (id) => document.getElementById(id);

// --- The link ---------------------------------------------------------------------------

const Unreserved = /[A-Za-z0-9\-_.~]/;

function PercentEncode(bytes) {
  let out = "";
  for (const b of bytes) {
    const c = String.fromCharCode(b);
    out += b < 0x80 && Unreserved.test(c) ? c : "%" + b.toString(16).toUpperCase().padStart(2, "0");
  }
  return out;
}

// The bytes a percent-encoded value stands for; null when it is not one.
function PercentDecode(text) {
  const bytes = [];
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (text[i] === "%") {
      const hex = text.substr(i + 1, 2);
      if (!/^[0-9A-Fa-f]{2}$/.test(hex)) return null;
      bytes.push(parseInt(hex, 16));
      i += 2;
    } else if (text[i] === "+") {
      bytes.push(0x20);
    } else if (c < 0x80) {
      bytes.push(c);
    } else {
      // A character the browser left unencoded: its UTF-8 bytes.
      bytes.push(...new TextEncoder().encode(text[i]));
    }
  }
  return Uint8Array.from(bytes);
}

const Flags = ["labels", "fit"];
const HiddenStyles = ["", "dashed", "solid"];

// The problem a link's fragment gives, or {error} saying what is wrong with it.
function ParseLink(fragment) {
  const state = { model: null, labels: false, fit: false, view: "standard", hidden: "" };
  const once = new Set();
  if (fragment === "") return state;
  for (const pair of fragment.split("&")) {
    if (pair === "") continue;
    const eq = pair.indexOf("=");
    const key = eq < 0 ? pair : pair.slice(0, eq);
    if (Flags.includes(key)) {
      if (eq >= 0 && !["", "1", "true"].includes(pair.slice(eq + 1)))
        return { error: `у флага «${key}» неверное значение` };
      state[key] = true;
    } else if (["model", "view", "hidden"].includes(key)) {
      if (eq < 0) return { error: `у «${key}» нет значения` };
      if (once.has(key)) return { error: `«${key}» указан дважды` };
      once.add(key);
      const bytes = PercentDecode(pair.slice(eq + 1));
      if (bytes === null) return { error: `значение «${key}» закодировано неверно` };
      if (key === "model") {
        state.model = bytes;
        continue;
      }
      const text = new TextDecoder().decode(bytes);
      if (key === "view" && ViewKind(text) < 0) return { error: `вид «${text}» не распознан` };
      if (key === "hidden" && !HiddenStyles.slice(1).includes(text))
        return { error: `«hidden» может быть только dashed или solid` };
      state[key] = text;
    } else {
      return { error: `неизвестный параметр «${key}»` };
    }
  }
  return state;
}

function LinkFragment() {
  const encode = (text) => PercentEncode(new TextEncoder().encode(text));
  const parts = ["model=" + PercentEncode(ModelBytes())];
  if (ViewText() !== "standard") parts.push("view=" + encode(ViewText()));
  if ($("hidden").value !== "") parts.push("hidden=" + $("hidden").value);
  for (const flag of Flags) if ($(flag).checked) parts.push(flag);
  return parts.join("&");
}

// --- The view ---------------------------------------------------------------------------

const ViewAngles = 4; // the kind PageViewKind gives an "AZ,EL" view

function ViewKind(text) {
  return Page.module.ccall("PageViewKind", "number", ["string"], [text]);
}

function ViewText() {
  return $("view").value === "angles" ? $("angles").value.trim() : $("view").value;
}

function SetView(text) {
  const named = [...$("view").options].some((o) => o.value === text && text !== "angles");
  $("view").value = named ? text : "angles";
  if (!named) $("angles").value = text;
  $("angles").disabled = named;
}

// Turns an AZ,EL view by one of the keys the program's window takes (L, R, U, D, +, -, 0).
function Turn(key) {
  const m = Page.module;
  if (Page.frame === null || ViewKind(ViewText()) !== ViewAngles) return false;
  // Angles typed but not drawn yet: the turn starts from them.
  if (ViewText() !== Page.drawnView) {
    Draw();
    if (Page.frame === null) return true;
  }
  const code = m._PageTurn(key.charCodeAt(0));
  if (code === 0) return false;
  if (code === 1) {
    SetView(m.UTF8ToString(m._PageAngles()));
    Shown(true);
  } else {
    Shown(false);
  }
  SetAddress();
  document.body.dataset.drawn = String(performance.now());
  return true;
}

const TurnKeys = { ArrowLeft: "L", ArrowRight: "R", ArrowUp: "U", ArrowDown: "D", "+": "+",
                   "=": "+", "-": "-", "0": "0" };

// Dragging the picture, with the mouse or a finger, turns it a step for each so many pixels;
// two fingers drawn apart or together zoom it a step for each quarter of their distance.
const DragStep = 24, PinchStep = 1.25;

function Drag(canvas) {
  const down = new Map();
  let last = null, spread = 0;
  const distance = () => {
    const [a, b] = [...down.values()];
    return Math.hypot(a.x - b.x, a.y - b.y);
  };
  canvas.addEventListener("pointerdown", (e) => {
    down.set(e.pointerId, { x: e.clientX, y: e.clientY });
    canvas.setPointerCapture(e.pointerId);
    last = down.size === 1 ? { x: e.clientX, y: e.clientY } : null;
    spread = down.size === 2 ? distance() : 0;
  });
  canvas.addEventListener("pointermove", (e) => {
    if (!down.has(e.pointerId)) return;
    down.set(e.pointerId, { x: e.clientX, y: e.clientY });
    if (down.size === 2 && spread > 0) {
      for (; distance() >= spread * PinchStep; spread *= PinchStep) Turn("+");
      for (; distance() <= spread / PinchStep; spread /= PinchStep) Turn("-");
    }
    if (last === null) return;
    for (; e.clientX - last.x >= DragStep; last.x += DragStep) Turn("R");
    for (; last.x - e.clientX >= DragStep; last.x -= DragStep) Turn("L");
    for (; last.y - e.clientY >= DragStep; last.y -= DragStep) Turn("U");
    for (; e.clientY - last.y >= DragStep; last.y += DragStep) Turn("D");
  });
  const end = (e) => {
    down.delete(e.pointerId);
    last = null;
    spread = 0;
  };
  canvas.addEventListener("pointerup", end);
  canvas.addEventListener("pointercancel", end);
}

// --- The model's text -------------------------------------------------------------------

function ModelBytes() {
  return Page.bytes !== null ? Page.bytes : new TextEncoder().encode($("model").value);
}

// A text box of megabytes takes the browser seconds to lay out; past this only the start
// is shown, and the model is drawn from its bytes.
const LongestShown = 64 << 10;

function SetModel(bytes, name) {
  Page.bytes = bytes;
  Page.name = name;
  const box = $("model"), long = bytes.length > LongestShown;
  box.value = new TextDecoder("utf-8").decode(long ? bytes.subarray(0, LongestShown) : bytes);
  box.readOnly = long;
  Page.loaded = box.value;
  $("model-cut").hidden = !long;
  $("model-cut").textContent = long
    ? `Модель велика (${ReadableSize(bytes.length)}): показано её начало, строится она целиком.`
    : "";
}

// A size as a person reads it: «900 байт», «64 КБ», «5,2 МБ».
function ReadableSize(bytes) {
  const units = [["МБ", 1 << 20], ["КБ", 1 << 10]];
  for (const [unit, size] of units) {
    if (bytes >= size) {
      const value = bytes / size;
      const digits = value < 10 ? 1 : 0;
      return value.toFixed(digits).replace(".", ",").replace(/,0$/, "") + " " + unit;
    }
  }
  return bytes + " байт";
}

// Whether the text box holds an edit that loading another model would throw away.
function Edited() {
  return Page.bytes === null && $("model").value.trim() !== "" && $("model").value !== Page.loaded;
}

// What the module calls the model ("model.txt" in its file system), as the user knows it: the
// file's or the example's name, or the text typed or brought by the link.
function AsGiven(text) {
  const file = Page.name === "" ? null : "«" + Page.name + "»";
  return text.replaceAll(`Файл «${ModelFile}»`, file ? "Файл " + file : "Текст модели")
             .replaceAll(`файл «${ModelFile}»`, file ? "файл " + file : "текст модели");
}

// --- Drawing ----------------------------------------------------------------------------

// The picture's width in CSS pixels and whether it is drawn pixel for pixel: a whole number of
// device pixels a pixel, so that a 1-pixel line stays one sharp line at any device scale;
// reduced smoothly to its room when a whole number would leave it under three quarters of it.
function CanvasSize(roomWidth, roomHeight, ratio) {
  const room = Math.min(roomWidth / Width, roomHeight / Height);
  const whole = Math.floor(room * ratio);
  if (whole >= 1 && (room >= 1 || whole >= 0.75 * room * ratio))
    return { width: (Width * whole) / ratio, sharp: true };
  return { width: Width * room, sharp: false };
}

function FitCanvas() {
  const canvas = $("picture");
  const size = CanvasSize($("output").clientWidth, Math.max(window.innerHeight - 32, Height / 2),
                          window.devicePixelRatio || 1);
  canvas.style.width = size.width + "px";
  canvas.style.height = (size.width * Height) / Width + "px";
  canvas.classList.toggle("smooth", !size.sharp);
}

function Paint() {
  const canvas = $("picture");
  const context = canvas.getContext("2d");
  const image = context.createImageData(Width, Height);
  // One 32-bit store a pixel, the palette's entries already in the canvas's byte order.
  const rgba = new Uint32Array(16), bytes = new Uint8Array(rgba.buffer);
  for (let i = 0; i < 16; i++) bytes.set([...Page.palette.subarray(3 * i, 3 * i + 3), 255], 4 * i);
  const pixels = new Uint32Array(image.data.buffer);
  for (let i = 0; i < Width * Height; i++) pixels[i] = rgba[Page.frame[i]];
  context.putImageData(image, 0, 0);
}

// What the module holds after a run: the picture (drawn) or the failure's report.
function Shown(drawn) {
  const m = Page.module;
  ShowFailure(AsGiven(m.UTF8ToString(m._PageExplanation())), m.UTF8ToString(m._PageReport()));
  $("facts").textContent = m.UTF8ToString(m._PageFacts());
  $("note").textContent = drawn ? AsGiven(m.UTF8ToString(m._PageNote())) : "";
  if (drawn) {
    Page.frame = m.HEAPU8.slice(m._PageFrame(), m._PageFrame() + Width * Height);
    Page.palette = m.HEAPU8.slice(m._PagePalette(), m._PagePalette() + 48);
    Page.drawnView = ViewText();
    Paint();
  } else {
    Page.frame = null;
  }
  ShowPicture(drawn);
}

// The failure beside the picture: the explanation and the program's report line.
function ShowFailure(explanation, report) {
  $("explanation").textContent = explanation;
  $("report").textContent = report;
  $("report-line").hidden = report === "";
}

// The picture, its download and its turning controls, or none of them.
function ShowPicture(drawn) {
  if (!drawn) {
    Page.frame = null;
    $("facts").textContent = "";
  }
  const turns = drawn && ViewKind(ViewText()) === ViewAngles;
  $("picture").hidden = !drawn;
  $("download").disabled = !drawn;
  $("turn-help").hidden = !turns;
  $("turn-buttons").hidden = !turns;
}

// The picture or the failure in view once it is shown, as on a phone it is below the fields.
function IntoView() {
  const box = $("output").getBoundingClientRect();
  if (box.top < 0 || box.top > window.innerHeight - 80)
    $("output").scrollIntoView({ block: "start" });
}

function Draw() {
  const m = Page.module;
  $("link-error").hidden = true;
  if (ViewKind(ViewText()) < 0) {
    ShowFailure(`Вид «${ViewText()}» не распознан: нужно два числа через запятую, азимут и ` +
                "возвышение (от −90 до 90) в градусах, например «30, 20».", "");
    $("note").textContent = "";
    ShowPicture(false);
    Page.tried = true;
    document.body.dataset.drawn = String(performance.now());
    return;
  }
  Page.tried = true;
  m.FS.writeFile(ModelFile, ModelBytes());
  const code = m.ccall("PageDraw", "number", ["string", "number", "number", "string", "number"],
                       [ModelFile, $("labels").checked ? 1 : 0, $("fit").checked ? 1 : 0,
                        ViewText(), HiddenStyles.indexOf($("hidden").value)]);
  Shown(code === 0);
  SetAddress();
  // When, from the navigation on: the tests wait for it, the benchmark reads it.
  document.body.dataset.drawn = String(performance.now());
}

// Draws again once the model was drawn or tried: what every control of the drawing does.
function Redraw() {
  if (Page.tried) Draw();
}

// Browsers refuse addresses of about 2 MB; a longer link is not made.
const LongestLink = 1 << 20;

// The address holds the problem drawn; false when the problem is too long for a link.
function SetAddress() {
  const fragment = LinkFragment();
  if (fragment.length > LongestLink) {
    history.replaceState(null, "", location.href.split("#")[0]);
    return false;
  }
  history.replaceState(null, "", "#" + fragment);
  return true;
}

function DownloadPng() {
  if (Page.frame === null) return;
  const png = EncodePng(Page.frame, Page.palette, Width, Height);
  const a = document.createElement("a");
  a.href = URL.createObjectURL(new Blob([png], { type: "image/png" }));
  a.download = (Page.name.replace(/\.[^.]*$/, "") || "picture") + ".png";
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

// Copies the link where the browser gives the page a clipboard (https, or this computer);
// elsewhere shows it selected, for the user to copy, and says so.
async function CopyLink() {
  const copied = $("link-copied"), text = $("link-text");
  text.hidden = true;
  copied.hidden = false;
  if (!SetAddress()) {
    copied.textContent = "Модель слишком велика для ссылки: сохраните её файлом.";
    return;
  }
  try {
    if (!navigator.clipboard) throw new Error("no clipboard");
    await navigator.clipboard.writeText(location.href);
    copied.textContent = "Ссылка скопирована в буфер обмена; она же в адресной строке.";
  } catch (e) {
    copied.textContent = "Браузер не даёт этой странице буфер обмена (она открыта не по https): " +
                         "ссылка ниже выделена, скопируйте её сами (Ctrl+C).";
    text.value = location.href;
    text.hidden = false;
    text.focus();
    text.select();
  }
}

function OpenFile(file) {
  const reader = new FileReader();
  reader.onload = () => {
    SetModel(new Uint8Array(reader.result), file.name);
    Draw();
    IntoView();
  };
  reader.readAsArrayBuffer(file);
}

function ShowBrokenLink(why) {
  $("link-error").textContent = "Ссылка повреждена: " + why + ". Страница открыта пустой.";
  $("link-error").hidden = false;
  SetModel(new Uint8Array(0), "");
  Page.tried = false;
  ShowFailure("", "");
  $("note").textContent = "";
  ShowPicture(false);
}

function OpenLink() {
  const state = ParseLink(location.hash.replace(/^#/, ""));
  if (state.error) {
    ShowBrokenLink(state.error);
  } else if (state.model !== null) {
    for (const flag of Flags) $(flag).checked = state[flag];
    SetView(state.view);
    $("hidden").value = state.hidden;
    SetModel(state.model, "");
    Draw();
  }
  document.body.dataset.ready = "true";
}

// Loads the example chosen in the list, once the user agrees to lose an edit of the text.
async function LoadExample(name) {
  if (name === "") return;
  if (Edited() && !confirm(`Заменить изменённый текст модели примером «${name}»?`)) {
    $("example").value = Page.example;
    return;
  }
  Page.example = name;
  const response = await fetch("examples/" + name);
  SetModel(new Uint8Array(await response.arrayBuffer()), name);
  Draw();
  IntoView();
}

// The page without its program: opened from the disk, where the browser refuses it the module.
function NoModule(why) {
  $("no-module").textContent = why;
  $("no-module").hidden = false;
  for (const button of document.querySelectorAll("button")) button.disabled = true;
  document.body.dataset.ready = "true";
}

const ServeIt = "Откройте её через веб-сервер: в папке с исходниками выполните «make web-serve» " +
                "и откройте http://127.0.0.1:8000/ (или любой сервер для папки страницы).";

async function Start() {
  for (const name of ExampleNames) $("example").append(new Option(name, name));
  $("angles").disabled = true;
  FitCanvas();
  $("picture").hidden = true;
  // The room changes with the window, and with a scroll bar that a taller page brings.
  new ResizeObserver(FitCanvas).observe($("output"));
  window.addEventListener("resize", FitCanvas);
  if (location.protocol === "file:") {
    NoModule("Страница открыта как файл с диска, и браузер не даёт ей загрузить программу " +
             "(polysection.wasm). " + ServeIt);
    return;
  }
  try {
    Page.module = await Polysection();
  } catch (e) {
    NoModule("Программа страницы (polysection.wasm) не загрузилась: " + e + ". " + ServeIt);
    return;
  }
  $("draw").onclick = () => {
    Draw();
    IntoView();
  };
  $("download").onclick = DownloadPng;
  $("copy-link").onclick = CopyLink;
  $("example").onchange = () => LoadExample($("example").value);
  $("file").onchange = () => {
    if ($("file").files.length) OpenFile($("file").files[0]);
    // The same file chosen again is a change too, and is read again.
    $("file").value = "";
  };
  $("model").addEventListener("input", () => (Page.bytes = null));
  $("view").onchange = () => {
    $("angles").disabled = $("view").value !== "angles";
    Redraw();
  };
  $("angles").onchange = Redraw;
  for (const id of ["hidden", "labels", "fit"]) $(id).onchange = Redraw;
  for (const button of $("turn-buttons").querySelectorAll("button"))
    button.onclick = () => Turn(button.dataset.key);
  Drag($("picture"));
  document.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && e.ctrlKey) {
      e.preventDefault();
      Draw();
    } else if (!e.ctrlKey && !e.altKey && !e.metaKey && e.key in TurnKeys &&
               !["TEXTAREA", "INPUT", "SELECT"].includes(e.target.tagName)) {
      if (Turn(TurnKeys[e.key])) e.preventDefault();
    }
  });
  document.addEventListener("dragover", (e) => {
    e.preventDefault();
    $("model").classList.add("drop");
  });
  document.addEventListener("dragleave", () => $("model").classList.remove("drop"));
  document.addEventListener("drop", (e) => {
    e.preventDefault();
    $("model").classList.remove("drop");
    if (e.dataTransfer.files.length) OpenFile(e.dataTransfer.files[0]);
  });
  window.addEventListener("hashchange", () => {
    if (location.hash.replace(/^#/, "") !== LinkFragment()) OpenLink();
  });
  OpenLink();
}

Start();
