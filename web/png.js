// The picture as the program's PNG file, byte for byte: 4-bit palette rows without a filter,
// deflated at zlib's default level and cut into IDAT chunks of 8192 bytes, the way the
// program's encoder writes it.
"use strict";

const PngIdatChunk = 8192;

const PngCrcTable = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

function PngCrc(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = PngCrcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function PngChunk(type, data) {
  const out = new Uint8Array(12 + data.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, data.length);
  for (let i = 0; i < 4; i++) out[4 + i] = type.charCodeAt(i);
  out.set(data, 8);
  view.setUint32(8 + data.length, PngCrc(out.subarray(4, 8 + data.length)));
  return out;
}

// frame: width * height colour indices 0 ... 15; palette: 16 * (R, G, B).
function EncodePng(frame, palette, width, height) {
  const header = new Uint8Array(13);
  const view = new DataView(header.buffer);
  view.setUint32(0, width);
  view.setUint32(4, height);
  header.set([4, 3, 0, 0, 0], 8); // 4 bits, palette, deflate, no filter, not interlaced
  const rowBytes = width / 2;
  const raw = new Uint8Array(height * (rowBytes + 1));
  for (let y = 0; y < height; y++) {
    const row = y * (rowBytes + 1); // raw[row] = 0: no filter
    for (let x = 0; x < width; x += 2)
      raw[row + 1 + x / 2] = (frame[y * width + x] << 4) | frame[y * width + x + 1];
  }
  const data = pako.deflate(raw, { level: 6 });
  const parts = [Uint8Array.of(137, 80, 78, 71, 13, 10, 26, 10), PngChunk("IHDR", header),
                 PngChunk("PLTE", palette.subarray(0, 48))];
  for (let at = 0; at < data.length; at += PngIdatChunk)
    parts.push(PngChunk("IDAT", data.subarray(at, at + PngIdatChunk)));
  parts.push(PngChunk("IEND", new Uint8Array(0)));
  const size = parts.reduce((sum, p) => sum + p.length, 0);
  const png = new Uint8Array(size);
  let at = 0;
  for (const p of parts) {
    png.set(p, at);
    at += p.length;
  }
  return png;
}
