#include "double_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string DoubleTextByPrintf(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    const bool negative = std::signbit(value);
    if (value == 0) return negative ? "-0" : "0";
    // %.*e rounds correctly, so the first precision that reads back gives the closest of the
    // shortest texts.
    char text[320];
    int precision = 0;
    for (; precision < 17; ++precision) {
        std::snprintf(text, sizeof text, "%.*e", precision, std::fabs(value));
        if (std::strtod(text, nullptr) == std::fabs(value)) break;
    }
    const std::string e = text; // d[.ddd]e±xx
    std::string digits = e.substr(0, 1) + (precision > 0 ? e.substr(2, precision) : "");
    const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int size = static_cast<int>(digits.size());
    const int magnitude = exponent < 0 ? -exponent : exponent;
    std::string scientific = digits.substr(0, 1) + (size > 1 ? "." + digits.substr(1) : "") +
                             (exponent < 0 ? "e-" : "e+") + (magnitude < 10 ? "0" : "") +
                             std::to_string(magnitude);
    const int point = exponent + 1; // digits before the decimal point
    std::string fixed;
    if (point <= 0)
        fixed = "0." + std::string(-point, '0') + digits;
    else if (point >= size) {
        // An integer in the fixed form is written with all its digits, as %.0f writes them.
        std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
        fixed = text;
    } else
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    return (negative ? "-" : "") + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::string DoubleText(double value) {
#if defined(__cpp_lib_to_chars)
    char text[32];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
#else
    return DoubleTextByPrintf(value);
#endif
}
