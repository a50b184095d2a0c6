// A picture written to the file -o names, whatever kind of file that is.
#pragma once

#include "export.h"

#include <string>

// Writes the picture in format to target. A regular file (or none yet) is written beside
// itself and renamed onto, so it is either the whole picture or untouched; a symbolic link is
// followed to that file. A device, FIFO or socket is written directly, never replaced. False,
// with the reason on the standard error after label, when not every byte reached the target.
bool WritePictureFile(const PictureFormat& format, const std::string& target,
                      const std::string& label);

// Why a vector picture could not be written when its record of the calls is incomplete
// (": ..."); empty otherwise.
std::string RecordingFullText();

// The room for a temporary file's name. A worker of -j keeps the name in place, memory its parent
// reads, so that the parent removes the file should the worker die; empty while none is written.
constexpr size_t PartialFileSize = 4096;
void KeepPartialFileIn(char* place);

// Removes the half-written temporary of an interrupted write; a clean-up.
void RemovePartialFile();
