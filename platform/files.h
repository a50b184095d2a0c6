// Files read forward through a buffer; failures as the program's error codes.
#pragma once

#include <cstddef>
#include <cstdint>

// Where a byte stands in a text: line and column from 1, the column counted in bytes. A line
// ends at LF, at CR, or at CR LF.
struct TextPlace {
    uint64_t Line = 1;
    uint64_t Column = 1;
    bool AfterCr = false; // the last byte passed was a CR: an LF right after ends no new line
};

// Moves place over length bytes of text.
void AdvanceTextPlace(TextPlace& place, const uint8_t* data, size_t length);

// A buffered forward reader over one descriptor. The standard input has exactly one of these
// for the whole program, shared by the model reader and the console.
struct ByteReader {
    int Fd = -1;
    bool AtEnd = false; // the descriptor reported end of data
    size_t Pos = 0;
    size_t Len = 0;
    uint64_t Offset = 0; // bytes of the descriptor read before Buffer[0]
    // Places are asked for in the text that starts at Origin. A file that can be read again
    // is rescanned when one is asked for, at offset + FileBase in the file; other input (a
    // pipe, a terminal) has its line ends counted at each refill, Buffer[CountFrom ...] not
    // yet in Counted.
    uint64_t Origin = 0;
    int64_t FileBase = 0;
    bool Counting = false;
    size_t CountFrom = 0;
    TextPlace Counted;
    uint8_t Buffer[64 * 1024];
};

constexpr int EndOfData = -1;

// The standard input's reader.
ByteReader& StdinReader();
// Empties the standard input's reader, as a fresh process finds it: for another file put on
// descriptor 0 (tests).
void ResetStdinReader();

// Opens path for reading; an empty path gives the standard input's reader.
// Returns 0, or the error code (2, 3, 4, 5, 150 + device error, or the system's own).
int OpenByteReader(const char* path, ByteReader*& reader);
// Closes a reader from OpenByteReader; the standard input is left open.
void CloseByteReader(ByteReader* reader);

// Refills an empty buffer; returns the next byte or EndOfData. A failed read raises the
// run-time error of the mapped error number (161 for an I/O error) at the given site.
int FillBuffer(ByteReader& reader, uint16_t site);

// The next byte without consuming it, or EndOfData.
inline int PeekByte(ByteReader& reader, uint16_t site) {
    return reader.Pos < reader.Len ? reader.Buffer[reader.Pos] : FillBuffer(reader, site);
}
// Consumes the byte that PeekByte returned.
inline void SkipByte(ByteReader& reader) {
    ++reader.Pos;
}
// True when bytes are waiting in the buffer (so no read would block).
inline bool BufferedBytes(const ByteReader& reader) {
    return reader.Pos < reader.Len;
}

// Text places count from the reader's position now (line 1, column 1) until it is closed.
void StartTextPlaces(ByteReader& reader);
// The place of the byte at offset at (Origin <= at <= Offset + Pos). An offset before the
// current buffer must be the start of the item being read: no line end lies between it and
// Pos. False when the file cannot be read again.
bool FindTextPlace(const ByteReader& reader, uint64_t at, TextPlace& place);

// The system's errno behind the last failure that OpenByteReader returned or FillBuffer raised.
extern int LastSystemError;

// Maps a system errno from open() or read() onto the program's error codes.
int SystemErrorCode(int systemError);
