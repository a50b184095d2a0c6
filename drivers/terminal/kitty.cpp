// Kitty graphics: a PNG of four bits per pixel through a 16-entry palette, so every pixel is one
// of the picture's colours and opaque; base64 in chunks of 4096 bytes, as the protocol wants.
#include "kitty.h"

#include <zlib.h>

#include <vector>

namespace {

void Put32(std::string& out, uint32_t v) {
    out += static_cast<char>(v >> 24);
    out += static_cast<char>(v >> 16);
    out += static_cast<char>(v >> 8);
    out += static_cast<char>(v);
}

// One PNG chunk: length, type, data, and the CRC of type and data.
void PngChunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    size_t typeAt = png.size();
    png.append(type, 4);
    png += data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.data() + typeAt), 4 + data.size());
    Put32(png, static_cast<uint32_t>(crc));
}

std::string Png(const uint8_t* indices, int width, int height, const uint8_t (*palette)[3]) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<uint32_t>(width));
    Put32(header, static_cast<uint32_t>(height));
    header += std::string("\x04\x03\x00\x00\x00", 5); // 4 bits, palette, no interlace
    PngChunk(png, "IHDR", header);
    PngChunk(png, "PLTE", std::string(reinterpret_cast<const char*>(palette), 16 * 3));

    // Each row: filter type 0, then two pixels a byte, the first in the high half.
    size_t stride = 1 + (static_cast<size_t>(width) + 1) / 2;
    std::vector<uint8_t> raw(stride * height, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = raw.data() + stride * y + 1;
        const uint8_t* src = indices + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x)
            row[x / 2] |= static_cast<uint8_t>((src[x] & 15) << (x % 2 == 0 ? 4 : 0));
    }
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, raw.data(), raw.size(),
                  Z_BEST_SPEED) != Z_OK)
        return {};
    packed.resize(packedSize);
    PngChunk(png, "IDAT", packed);
    PngChunk(png, "IEND", "");
    return png;
}

std::string Base64(const std::string& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

} // namespace

void AppendKitty(std::string& out, const uint8_t* indices, int width, int height,
                 const uint8_t (*palette)[3], int cols, int rows) {
    std::string data = Base64(Png(indices, width, height, palette));
    const size_t chunk = 4096;
    for (size_t at = 0; at < data.size() || at == 0; at += chunk) {
        bool more = at + chunk < data.size();
        out += "\x1b_G";
        if (at == 0) {
            // Transmit and show (T), PNG (100), quiet (q=2), cursor left where it is (C=1).
            out += "a=T,f=100,q=2,C=1,i=" + std::to_string(KittyImageId) + ",";
            if (cols > 0 && rows > 0)
                out += "c=" + std::to_string(cols) + ",r=" + std::to_string(rows) + ",";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(data, at, chunk);
        out += "\x1b\\";
        if (data.empty()) break;
    }
}

const char* KittyDelete() {
    // Written in full here: Restore sends it from a signal handler.
    static const char command[] = "\x1b_Ga=d,d=I,i=4077,q=2\x1b\\";
    static_assert(KittyImageId == 4077, "the delete names the image");
    return command;
}
