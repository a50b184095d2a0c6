// Names as a book prints them.
#pragma once

#include <string>

// A name as a book prints it: its digits as subscripts ("A1" is "A₁"), in UTF-8.
std::string BookName(const std::string& name);
