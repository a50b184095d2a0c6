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
  name: "",
  frame: null,
  palette: null,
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

// Dragging the picture turns it a step for each so many pixels.
const DragStep = 24;

function Drag(canvas) {
  let last = null;
  canvas.addEventListener("pointerdown", (e) => {
    last = { x: e.clientX, y: e.clientY };
    canvas.setPointerCapture(e.pointerId);
  });
  canvas.addEventListener("pointermove", (e) => {
    if (last === null) return;
    for (; e.clientX - last.x >= DragStep; last.x += DragStep) Turn("R");
    for (; last.x - e.clientX >= DragStep; last.x -= DragStep) Turn("L");
    for (; last.y - e.clientY >= DragStep; last.y -= DragStep) Turn("U");
    for (; e.clientY - last.y >= DragStep; last.y += DragStep) Turn("D");
  });
  const end = () => (last = null);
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
  $("model-cut").hidden = !long;
  $("model-cut").textContent = long
    ? `Модель велика (${bytes.length} байт): показано её начало, строится она целиком.` : "";
}

// --- Drawing ----------------------------------------------------------------------------

function Scale() {
  const room = Math.min((window.innerWidth - 32) / Width, (window.innerHeight - 32) / Height);
  return Math.max(1, Math.floor(room));
}

function FitCanvas() {
  const canvas = $("picture"), scale = Scale();
  canvas.style.width = Width * scale + "px";
  canvas.style.height = Height * scale + "px";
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
  $("facts").textContent = m.UTF8ToString(m._PageFacts());
  $("report").textContent = m.UTF8ToString(m._PageReport());
  $("explanation").textContent = m.UTF8ToString(m._PageExplanation());
  $("note").textContent = drawn ? m.UTF8ToString(m._PageNote()) : "";
  if (drawn) {
    Page.frame = m.HEAPU8.slice(m._PageFrame(), m._PageFrame() + Width * Height);
    Page.palette = m.HEAPU8.slice(m._PagePalette(), m._PagePalette() + 48);
    Paint();
  } else {
    Page.frame = null;
  }
  $("picture").hidden = !drawn;
  $("download").disabled = !drawn;
  $("turn-help").hidden = !drawn || ViewKind(ViewText()) !== ViewAngles;
}

function Draw() {
  const m = Page.module;
  $("link-error").hidden = true;
  if (ViewKind(ViewText()) < 0) {
    $("note").textContent = `Вид «${ViewText()}» не распознан: нужно два числа через запятую, ` +
                            "азимут и возвышение (от −90 до 90) в градусах.";
    return;
  }
  m.FS.writeFile(ModelFile, ModelBytes());
  const code = m.ccall("PageDraw", "number", ["string", "number", "number", "string", "number"],
                       [ModelFile, $("labels").checked ? 1 : 0, $("fit").checked ? 1 : 0,
                        ViewText(), HiddenStyles.indexOf($("hidden").value)]);
  Shown(code === 0);
  SetAddress();
  // When, from the navigation on: the tests wait for it, the benchmark reads it.
  document.body.dataset.drawn = String(performance.now());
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

async function CopyLink() {
  const copied = $("link-copied");
  if (!SetAddress()) {
    copied.textContent = "Модель слишком велика для ссылки: сохраните её файлом.";
  } else {
    copied.textContent = "Ссылка скопирована в адресную строку и в буфер обмена.";
    try {
      await navigator.clipboard.writeText(location.href);
    } catch (e) {
      // No clipboard in this context: the address bar holds the link all the same.
    }
  }
  copied.hidden = false;
}

function OpenFile(file) {
  const reader = new FileReader();
  reader.onload = () => {
    SetModel(new Uint8Array(reader.result), file.name);
    Draw();
  };
  reader.readAsArrayBuffer(file);
}

function ShowBrokenLink(why) {
  $("link-error").textContent = "Ссылка повреждена: " + why + ". Страница открыта пустой.";
  $("link-error").hidden = false;
  SetModel(new Uint8Array(0), "");
  $("picture").hidden = true;
  for (const id of ["facts", "report", "explanation", "note"]) $(id).textContent = "";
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

async function LoadExample(name) {
  if (name === "") return;
  const response = await fetch("examples/" + name);
  SetModel(new Uint8Array(await response.arrayBuffer()), name);
  Draw();
}

async function Start() {
  for (const name of ExampleNames) $("example").append(new Option(name, name));
  $("angles").disabled = true;
  FitCanvas();
  $("picture").hidden = true;
  window.addEventListener("resize", FitCanvas);
  Page.module = await Polysection();
  $("draw").onclick = Draw;
  $("download").onclick = DownloadPng;
  $("copy-link").onclick = CopyLink;
  $("example").onchange = () => LoadExample($("example").value);
  $("file").onchange = () => $("file").files.length && OpenFile($("file").files[0]);
  $("model").addEventListener("input", () => (Page.bytes = null));
  $("view").onchange = () => {
    $("angles").disabled = $("view").value !== "angles";
    if (Page.frame !== null) Draw();
  };
  $("hidden").onchange = () => Page.frame !== null && Draw();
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
