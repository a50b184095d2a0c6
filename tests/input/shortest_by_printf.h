// ShortestDecimal as it was first written, kept as the reference the faster one must equal:
// for each precision from 1 up, printf's correctly rounded digits, read back by DecimalToReal.
#pragma once

#include "real.h"

#include <string>

std::string ShortestDecimalByPrintf(Real value);
