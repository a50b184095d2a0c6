// The shortest decimal by the plainest rule, the reference ShortestDecimal must equal: for each
// precision from 1 up, printf's correctly rounded digits, read back by DecimalToReal.
#pragma once

#include "real.h"

#include <string>

std::string ShortestDecimalByPrintf(Real value);
