// The open model file, shared by the model operations and the number scanner.
#pragma once

#include "files.h"

// Never null: before opening and after closing it is a reader that is already at its end.
extern ByteReader* ModelFile;

// Where a malformed number is reported: the part of the file being read, or 0 for the
// scanner's own locations.
extern uint16_t NumberSite;
// Which value of its part the scanner reads now, from 0; each part starts it at 0.
extern int NumberIndex;
