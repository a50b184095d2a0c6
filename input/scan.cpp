#include "decimal.h"
#include "model_file.h"
#include "reader.h"
#include "runerror.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int DataEndByte = 26;
constexpr int BadNumber = 106;
constexpr size_t IntegerItemLimit = 32;
constexpr size_t RealItemLimit = 64;

constexpr uint64_t EachByte = 0x0101010101010101u;
constexpr uint64_t HighBits = 0x80 * EachByte;

// True when none of the eight bytes of w stops the skip: none is above 32 (bytes of 128 and
// more included) and none is 26. Byte order does not matter.
bool AllSeparators(uint64_t w) {
    // Bit 7 of a byte: set when its low seven bits are above 32, or when it was set already.
    // No carry crosses into the next byte: 0x7F + 0x5F < 0x100.
    uint64_t above = (((w & ~HighBits) + 0x5F * EachByte) | w) & HighBits;
    // A zero byte of x is a byte 26 of w.
    uint64_t x = w ^ (DataEndByte * EachByte);
    uint64_t end = (x - EachByte) & ~x & HighBits;
    return (above | end) == 0;
}

// The first position from pos on, before len, whose byte is not a separator; len if none.
size_t SkipSeparators(const uint8_t* buffer, size_t pos, size_t len) {
    // Eight at a time while a whole word is separators, then byte by byte.
    for (; pos + 8 <= len; pos += 8) {
        uint64_t w;
        std::memcpy(&w, buffer + pos, 8);
        if (!AllSeparators(w)) break;
    }
    while (pos < len && buffer[pos] <= 32 && buffer[pos] != DataEndByte) ++pos;
    return pos;
}

// Skips separators (bytes 0 ... 32 except 26), then collects at most limit bytes above 32.
// Returns the item's length; 0 means the data end (byte 26, which stays unread, or the end).
size_t NextItem(uint8_t* item, size_t limit) {
    ByteReader& reader = *ModelFile;
    for (;;) {
        const uint8_t* buffer = reader.Buffer;
        size_t pos = reader.Pos, len = reader.Len;
        pos = SkipSeparators(buffer, pos, len);
        reader.Pos = pos;
        if (pos < len) break;
        if (FillBuffer(reader, SiteReadModel) == EndOfData) return 0;
    }
    size_t count = 0;
    while (count < limit) {
        int byte = PeekByte(reader, SiteReadModel);
        if (byte <= 32) break; // a separator, byte 26, or the end
        item[count++] = static_cast<uint8_t>(byte);
        SkipByte(reader);
    }
    return count;
}

NumberFault ParseReal(const uint8_t* text, size_t length, Real& value, ExactDecimal& decimal) {
    NumberFault fault = ParseDecimalText(text, length, decimal);
    if (fault != NumberOk) return fault;
    return DecimalToReal(decimal.Neg, decimal.Digits, decimal.Scale, value) ? NumberOk
                                                                            : NumberRange;
}

// Keeps what the explanation of a failed number needs; the run is ending, so the file's
// start may be read again for the item's line and column.
[[noreturn]] void FailNumber(const uint8_t* item, size_t length, size_t limit, bool isReal,
                             NumberFault fault, uint16_t scannerSite) {
    BadNumberRecord& record = LastBadNumber;
    const ByteReader& reader = *ModelFile;
    uint64_t start = reader.Offset + reader.Pos - length;
    record.Part = NumberSite;
    record.Index = NumberIndex - 1;
    record.IsReal = isReal;
    record.Fault = fault;
    record.Length = std::min(length, sizeof record.Text);
    std::memcpy(record.Text, item, record.Length);
    record.Limit = limit;
    // A byte after the item that is no separator: it went on. At the buffer's end nothing more
    // is read now, so an item of exactly the limit there counts as cut.
    record.Cut = length == limit && (!BufferedBytes(reader) || reader.Buffer[reader.Pos] > 32);
    record.AtOrigin = start == reader.Origin;
    record.Placed = FindTextPlace(reader, start, record.Place);
    RunError(BadNumber, NumberSite != 0 ? NumberSite : scannerSite);
}

// An item of length 0 is the data's end: the first one is kept for the explanation.
void CountItem(size_t length) {
    DataEndRecord& end = DataEnd;
    if (length > 0) {
        if (!end.Ended) ++end.ValuesRead;
        return;
    }
    if (end.Ended || ModelFile->Fd < 0) return;
    end.Ended = true;
    const ByteReader& reader = *ModelFile;
    end.Placed = FindTextPlace(reader, reader.Offset + reader.Pos, end.Place);
}

} // namespace

uint16_t NumberSite;
DataEndRecord DataEnd;
int NumberIndex;
BadNumberRecord LastBadNumber;

int32_t ReadInteger() {
    uint8_t item[IntegerItemLimit];
    ++NumberIndex;
    size_t length = NextItem(item, sizeof item);
    CountItem(length);
    if (length == 0) return 0;
    int32_t value;
    if (NumberFault fault = ParseIntegerText(item, length, value); fault != NumberOk)
        FailNumber(item, length, sizeof item, false, fault, SiteReadInteger);
    return value;
}

Real ReadReal() {
    ExactDecimal decimal;
    return ReadExactReal(decimal);
}

Real ReadExactReal(ExactDecimal& decimal) {
    uint8_t item[RealItemLimit];
    ++NumberIndex;
    size_t length = NextItem(item, sizeof item);
    decimal = {};
    CountItem(length);
    if (length == 0) return Real();
    Real value;
    if (NumberFault fault = ParseReal(item, length, value, decimal); fault != NumberOk)
        FailNumber(item, length, sizeof item, true, fault, SiteReadReal);
    return value;
}

// A line ends at CR, CR LF or a lone LF; byte 26 and the end stop the skip.
void SkipLine() {
    ByteReader& reader = *ModelFile;
    for (;;) {
        int byte = PeekByte(reader, SiteReadModel);
        if (byte == EndOfData || byte == DataEndByte) return;
        SkipByte(reader);
        if (byte == '\n') return;
        if (byte == '\r') {
            if (PeekByte(reader, SiteReadModel) == '\n') SkipByte(reader);
            return;
        }
    }
}
