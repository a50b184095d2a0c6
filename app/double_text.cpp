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
    std::string digits = e.substr(0, 1);
    if (precision > 0) digits.append(e, 2, precision);
    const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int size = static_cast<int>(digits.size());
    const int magnitude = exponent < 0 ? -exponent : exponent;
    // Appended piece by piece: g++ 12 at -O3 takes "." + a temporary for an overlapping copy.
    std::string scientific = digits.substr(0, 1);
    if (size > 1) scientific.append(".").append(digits, 1);
    scientific.append(exponent < 0 ? "e-" : "e+").append(magnitude < 10 ? "0" : "");
    scientific.append(std::to_string(magnitude));
    const int point = exponent + 1; // digits before the decimal point
    std::string fixed = negative ? "-" : "";
    if (point <= 0) {
        fixed.append("0.").append(-point, '0').append(digits);
    } else if (point >= size) {
        // An integer in the fixed form is written with all its digits, as %.0f writes them.
        std::snprintf(text, sizeof text, "%.0f", std::fabs(value));
        fixed.append(text);
    } else {
        fixed.append(digits, 0, point).append(".").append(digits, point);
    }
    if (negative) scientific.insert(0, 1, '-');
    return fixed.size() <= scientific.size() ? fixed : scientific;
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
