/*
 * Gives a slow but simple reference text for a Real: it takes printf's digits at rising precision,
 * rebuilds each candidate as a whole number times a power of ten, and returns the first that
 * DecimalToReal turns back into the same Real. The layout is chosen only after that match.
 */
#include "shortest_by_printf.h"

#include "decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

std::string ShortestDecimalByPrintf(Real value) {
    if (value.Exp == 0) return "0";
    const double magnitude = std::fabs(ToDouble(value));
    // A Real has 40 significant bits: 13 decimal digits always read back.
    for (int precision = 1; precision <= 17; ++precision) {
        char text[40];
        std::snprintf(text, sizeof text, "%.*e", precision - 1, magnitude);
        std::string digits;
        const char* p = text;
        for (; *p != 'e'; ++p)
            if (*p != '.') digits += *p;
        // p stops on the 'e', so atoi reads the signed exponent of the first digit.
        const int exp10 = std::atoi(p + 1);
        while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
        UInt128 m = 0;
        for (char d : digits) m = m * 10 + unsigned(d - '0');
        // Moves the point behind the last digit: 0.025 prints as 2.5e-02, giving digits 25, exp10
        // -2 and scale -3.
        const int scale = exp10 - int(digits.size()) + 1;
        Real back;
        // Rounding up at low precision can leave the Real's range, as 1.7014E38 becomes 2E38; that
        // only means trying more digits.
        if (!DecimalToReal(value.Neg, m, scale, back) || back != value) continue;

        std::string out = value.Neg ? "-" : "";
        const size_t count = digits.size();
        if (exp10 < -5 || exp10 >= 15) {
            // d.ddd E x, an exponent the reader takes (a Real's lies within -39 ... 38).
            out.push_back(digits[0]);
            if (count > 1) out.append(".").append(digits, 1, std::string::npos);
            return out.append("E").append(std::to_string(exp10));
        }
        if (scale >= 0) return out.append(digits).append(size_t(scale), '0');
        if (exp10 >= 0) {
            // A negative scale leaves more digits than whole, so one always follows the point.
            const size_t whole = size_t(exp10 + 1);
            return out.append(digits, 0, whole)
                .append(".")
                .append(digits, whole, std::string::npos);
        }
        return out.append("0.").append(size_t(-exp10 - 1), '0').append(digits);
    }
    return "0"; // not reached: 17 digits name every double exactly
}
