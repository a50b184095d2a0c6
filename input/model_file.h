// The open model file, shared by the model operations and the number scanner: Reading
// (reader.h).
#pragma once

#include "files.h"
#include "reader.h"
