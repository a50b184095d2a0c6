// The page: a model file's text in, the program's picture, facts or error report out, and the
// whole problem in the link after '#', as key=value pairs joined by '&', each value
// percent-encoded: model=<the file's bytes>, and the flags labels and fit.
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

// The problem a link's fragment gives, or {error} saying what is wrong with it.
function ParseLink(fragment) {
  const state = { model: null, labels: false, fit: false };
  if (fragment === "") return state;
  for (const pair of fragment.split("&")) {
    if (pair === "") continue;
    const eq = pair.indexOf("=");
    const key = eq < 0 ? pair : pair.slice(0, eq);
    if (Flags.includes(key)) {
      if (eq >= 0 && !["", "1", "true"].includes(pair.slice(eq + 1)))
        return { error: `у флага «${key}» неверное значение` };
      state[key] = true;
    } else if (key === "model") {
      if (eq < 0) return { error: "у «model» нет значения" };
      if (state.model !== null) return { error: "«model» указан дважды" };
      state.model = PercentDecode(pair.slice(eq + 1));
      if (state.model === null) return { error: "текст модели закодирован неверно" };
    } else {
      return { error: `неизвестный параметр «${key}»` };
    }
  }
  return state;
}

function LinkFragment() {
  const parts = ["model=" + PercentEncode(ModelBytes())];
  for (const flag of Flags) if ($(flag).checked) parts.push(flag);
  return parts.join("&");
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

function Draw() {
  const m = Page.module;
  m.FS.writeFile(ModelFile, ModelBytes());
  const code = m.ccall("PageDraw", "number", ["string", "number", "number"],
                       [ModelFile, $("labels").checked ? 1 : 0, $("fit").checked ? 1 : 0]);
  $("facts").textContent = m.UTF8ToString(m._PageFacts());
  $("report").textContent = m.UTF8ToString(m._PageReport());
  $("explanation").textContent = m.UTF8ToString(m._PageExplanation());
  const drawn = code === 0;
  if (drawn) {
    Page.frame = m.HEAPU8.slice(m._PageFrame(), m._PageFrame() + Width * Height);
    Page.palette = m.HEAPU8.slice(m._PagePalette(), m._PagePalette() + 48);
    Paint();
  } else {
    Page.frame = null;
  }
  $("picture").hidden = !drawn;
  $("download").disabled = !drawn;
  $("link-error").hidden = true;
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
  $("facts").textContent = $("report").textContent = $("explanation").textContent = "";
}

function OpenLink() {
  const state = ParseLink(location.hash.replace(/^#/, ""));
  if (state.error) {
    ShowBrokenLink(state.error);
  } else if (state.model !== null) {
    for (const flag of Flags) $(flag).checked = state[flag];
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
  document.addEventListener("keydown", (e) => {
    if (e.key === "Enter" && e.ctrlKey) {
      e.preventDefault();
      Draw();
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
