// The framebuffer as an indexed-colour PNG: the few chunks written here, the image data
// compressed by zlib with one deflate state kept for the whole run.
#include "export.h"

#include "graph.h"

#include <cstdint>
#include <cstring>
#include <zlib.h>

namespace {

// Settings chosen in docs/benchmarks.md: level 3 takes a third of the default level's time
// for files 15 % larger. Standard zlib's own, so that any faithful deflate gives these bytes.
constexpr int Level = 3;
constexpr int WindowBits = 15;
constexpr int MemLevel = 8;
// The image data in IDAT chunks of this many bytes, the last one shorter.
constexpr size_t IdatSize = 8192;

constexpr size_t RowBytes = 1 + ScreenWidth / 2;
constexpr size_t ImageBytes = RowBytes * ScreenHeight;

// The encoder's state, kept for the process: the stream made once and reset for each picture,
// and its tables, which would crowd the stack.
struct Encoder {
    z_stream Stream;
    bool StreamMade = false;
    // The rows as PNG filters them: type 0 (none), then two pixels a byte, the left one high.
    unsigned char Image[ImageBytes];
    // The compressed rows; deflateBound of the image with these settings is below this.
    unsigned char Packed[ImageBytes + ImageBytes / 8 + 1024];
} Png;

// Two pixels a byte, the left one in the high half: eight pixels at a time, read as one
// little-endian word whose bytes each hold an index below 16.
void PackRow(const uint8_t* pixels, unsigned char* row) {
    static_assert(ScreenWidth % 8 == 0);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    for (int x = 0; x < ScreenWidth; x += 8) {
        uint64_t word;
        std::memcpy(&word, pixels + x, 8);
        word &= 0x0F0F0F0F0F0F0F0Full;
        // Byte k holds pixel k in its high half and pixel k + 1 in its low; the even bytes kept.
        word = ((word << 4) | (word >> 8)) & 0x00FF00FF00FF00FFull;
        word = (word | (word >> 8)) & 0x0000FFFF0000FFFFull;
        const uint32_t packed = static_cast<uint32_t>(word | (word >> 16));
        std::memcpy(row + x / 2, &packed, 4);
    }
#else
    for (int x = 0; x < ScreenWidth; x += 2)
        row[x / 2] = static_cast<unsigned char>((pixels[x] & 15) << 4 | (pixels[x + 1] & 15));
#endif
}

void Put32(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value >> 24);
    at[1] = static_cast<unsigned char>(value >> 16);
    at[2] = static_cast<unsigned char>(value >> 8);
    at[3] = static_cast<unsigned char>(value);
}

// One chunk: length, type, data, and the CRC of type and data.
bool WriteChunk(FILE* out, const char* type, const unsigned char* data, size_t size) {
    unsigned char head[8], tail[4];
    Put32(head, static_cast<uint32_t>(size));
    for (int i = 0; i < 4; ++i) head[4 + i] = static_cast<unsigned char>(type[i]);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0) crc = crc32(crc, data, static_cast<uInt>(size));
    Put32(tail, static_cast<uint32_t>(crc));
    return std::fwrite(head, 1, 8, out) == 8 &&
           (size == 0 || std::fwrite(data, 1, size, out) == size) &&
           std::fwrite(tail, 1, 4, out) == 4;
}

// The rows compressed into Png.Packed; their size, or 0 when zlib failed.
size_t Compress() {
    if (!Png.StreamMade) {
        if (deflateInit2(&Png.Stream, Level, Z_DEFLATED, WindowBits, MemLevel,
                         Z_DEFAULT_STRATEGY) != Z_OK)
            return 0;
        Png.StreamMade = true;
    } else if (deflateReset(&Png.Stream) != Z_OK) {
        return 0;
    }
    Png.Stream.next_in = Png.Image;
    Png.Stream.avail_in = ImageBytes;
    Png.Stream.next_out = Png.Packed;
    Png.Stream.avail_out = sizeof Png.Packed;
    if (deflate(&Png.Stream, Z_FINISH) != Z_STREAM_END) return 0;
    return sizeof Png.Packed - Png.Stream.avail_out;
}

} // namespace

bool WritePng(FILE* out, const PictureSource&) {
    const uint8_t* frame = Framebuffer();
    for (int y = 0; y < ScreenHeight; ++y) {
        unsigned char* row = Png.Image + size_t(y) * RowBytes;
        row[0] = 0;
        PackRow(frame + y * ScreenWidth, row + 1);
    }
    const size_t packed = Compress();
    if (packed == 0) return false;

    static const unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 4 bits a pixel, palette colour, deflate, adaptive filters (all rows none), no interlace.
    unsigned char header[13] = {0, 0, 0, 0, 0, 0, 0, 0, 4, 3, 0, 0, 0};
    Put32(header, ScreenWidth);
    Put32(header + 4, ScreenHeight);
    unsigned char palette[16 * 3];
    for (int i = 0; i < 16; ++i) {
        RgbColor c = ShownColor(static_cast<uint8_t>(i));
        palette[3 * i] = c.R;
        palette[3 * i + 1] = c.G;
        palette[3 * i + 2] = c.B;
    }
    if (std::fwrite(Signature, 1, 8, out) != 8 || !WriteChunk(out, "IHDR", header, 13) ||
        !WriteChunk(out, "PLTE", palette, sizeof palette))
        return false;
    for (size_t at = 0; at < packed; at += IdatSize) {
        const size_t size = packed - at < IdatSize ? packed - at : IdatSize;
        if (!WriteChunk(out, "IDAT", Png.Packed + at, size)) return false;
    }
    return WriteChunk(out, "IEND", nullptr, 0);
}
