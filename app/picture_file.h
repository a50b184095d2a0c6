// A picture written to the file -o names, whatever kind of file that is.
#pragma once

#include "export.h"

#include <string>

// Writes the picture of source in format to target. A regular file (or none yet) is written beside
// itself and renamed onto, so it is either the whole picture or untouched; a file is replaced
// only where the user could write into it, and keeps its mode (and its owner where the system
// allows). A symbolic link is followed to that file. A device, FIFO or socket is written directly,
// never replaced. False, with the reason on the standard error after label, when not every byte
// reached the target.
bool WritePictureFile(const PictureFormat& format, const PictureSource& source,
                      const std::string& target, const std::string& label);

// Writes the picture of source in format to the standard output; false, with the reason after
// label, when not every byte reached it.
bool WritePictureToStdout(const PictureFormat& format, const PictureSource& source,
                          const std::string& label);

// The folder of -o DIR/, made when it is missing (one level, as mkdir makes it). False, with
// the reason on the standard error, when it is not there and cannot be made.
bool MakeOutputFolder(const std::string& dir);

// The name mkstemp fills in for the temporary that a picture for file is written to: beside
// file, hidden, after file's name cut to fit the folder's longest name.
std::string TemporaryTemplate(const std::string& file);

// Why a vector picture could not be written when its record of the calls is incomplete
// (": ..."); empty otherwise.
std::string RecordingFullText();

// The room for a temporary file's name. A worker of -j keeps the name in place, memory its parent
// reads, so that the parent removes the file should the worker die; empty while none is written.
constexpr size_t PartialFileSize = 4096;
void KeepPartialFileIn(char* place);

// Removes the half-written temporary of an interrupted write; a clean-up.
void RemovePartialFile();
