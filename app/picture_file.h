// A picture written to the file -o names, whatever kind of file that is.
#pragma once

#include "export.h"

#include <string>

// Writes the picture of source in format to target. A regular file (or none yet) is written beside
// itself and renamed onto, so it is either the whole picture or untouched; a symbolic link is
// followed to that file. A device, FIFO or socket is written directly, never replaced. False,
// with the reason on the standard error after label, when not every byte reached the target.
bool WritePictureFile(const PictureFormat& format, const PictureSource& source,
                      const std::string& target, const std::string& label);

// Why a vector picture could not be written when its record of the calls is incomplete
// (": ..."); empty otherwise.
std::string RecordingFullText();

// Removes the half-written temporary of an interrupted write; a clean-up.
void RemovePartialFile();
