// The open model file, shared by the model operations and the number scanner.
#pragma once

#include "files.h"

// Never null: before opening and after closing it is a reader that is already at its end.
extern ByteReader* ModelFile;
