// Files read forward through a buffer; failures as the program's error codes.
#pragma once

#include <cstddef>
#include <cstdint>

// A buffered forward reader over one descriptor. The standard input has exactly one of these
// for the whole program, shared by the model reader and the console.
struct ByteReader {
    int Fd = -1;
    bool AtEnd = false;  // the descriptor reported end of data
    size_t Pos = 0;
    size_t Len = 0;
    uint8_t Buffer[64 * 1024];
};

constexpr int EndOfData = -1;

// The standard input's reader.
ByteReader& StdinReader();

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
inline void SkipByte(ByteReader& reader) { ++reader.Pos; }
// True when bytes are waiting in the buffer (so no read would block).
inline bool BufferedBytes(const ByteReader& reader) { return reader.Pos < reader.Len; }

// Maps a system errno from open() or read() onto the program's error codes.
int SystemErrorCode(int systemError);
