/*
 * Reads integers and decimals from raw bytes and answers with a fault code, writing the value only
 * on success. A decimal's digits, before and after the point, feed one running mantissa that is
 * kept both exact and rounded; its exponent goes through the integer parser. What comes out is a
 * sign, an exact whole mantissa and a power of ten.
 */
#include "number_text.h"

namespace {

// Exponent of a Real's lowest significand bit: value = Mant * 2^(Exp - MantShift).
constexpr int MantShift = RealBias + RealMantBits - 1;

// Every digit-by-digit value is an integer, and stays below 2^127 while it fits a Real.
UInt128 IntegerValue(Real value) {
    // Exp 0 means zero, whatever Mant holds.
    if (value.Exp == 0) return 0;
    int shift = value.Exp - MantShift;
    // For an integer the right shift drops zero bits only.
    return shift >= 0 ? UInt128(value.Mant) << shift : UInt128(value.Mant) >> -shift;
}

// Locale-free: the text is the file's bytes, whatever the language of the system.
bool IsDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

int HexDigit(uint8_t c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

NumberFault Fault(NumberFault fault, size_t at, size_t& where) {
    where = at;
    return fault;
}

// ParseIntegerText; where as ParseDecimalText gives it, the first digit for NumberRange.
NumberFault ParseInteger(const uint8_t* text, size_t length, int32_t& value, size_t& where) {
    size_t i = 0;
    bool neg = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    if (i < length && text[i] == '$') {
        if (++i == length) return Fault(NumberForm, i, where);
        const size_t start = i;
        uint32_t bits = 0;
        int significant = 0;
        for (; i < length; ++i) {
            int digit = HexDigit(text[i]);
            if (digit < 0) return Fault(NumberForm, i, where);
            // Leading zeros are free, so $000000001 passes; eight significant digits fill the 32
            // bits.
            if (significant == 0 && digit == 0) continue;
            if (++significant > 8) return Fault(NumberRange, start, where);
            bits = bits << 4 | uint32_t(digit);
        }
        // Negated as unsigned, where wrapping is defined: $FFFFFFFF and -$1 both give -1.
        value = static_cast<int32_t>(neg ? 0u - bits : bits);
        return NumberOk;
    }
    if (i == length) return Fault(NumberForm, i, where);
    const size_t start = i;
    uint64_t magnitude = 0;
    for (; i < length; ++i) {
        if (!IsDigit(text[i])) return Fault(NumberForm, i, where);
        // Cannot overflow: magnitude is at most 2147483648 before each step, since anything larger
        // leaves the loop below.
        magnitude = magnitude * 10 + uint64_t(text[i] - '0');
        // The rest must still be digits for the fault to be the range.
        if (magnitude > 2147483648u) {
            // So 2147483649x is a form fault at the x, not a range fault.
            while (++i < length)
                if (!IsDigit(text[i])) return Fault(NumberForm, i, where);
            return Fault(NumberRange, start, where);
        }
    }
    // 2147483648 passes only behind a minus.
    if (!neg && magnitude > 2147483647u) return Fault(NumberRange, start, where);
    uint32_t bits = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(neg ? 0u - bits : bits);
    return NumberOk;
}

} // namespace

// Appends one digit. Up to 2^36 the exact value suffices; from there on Rounded follows it digit
// by digit, and false means the number no longer fits a Real.
bool AddMantissaDigit(Mantissa& m, int digit) {
    if (!m.Tracking) {
        // Leading zeros leave Exact at 0, so they never bring the rounding nearer.
        if (m.Exact < (UInt128(1) << 36)) {
            m.Exact = m.Exact * 10 + unsigned(digit);
            return true;
        }
        // Still below 2^40, so exact.
        TryRoundToReal(false, m.Exact, 0, m.Rounded);
        m.Tracking = true;
    }
    Real tens;
    // Two roundings for each digit, first of the tenfold value, then of the sum. Merging them
    // could change the last bit and so which digit is refused.
    if (!TryRoundToReal(false, UInt128(m.Rounded.Mant) * 10, m.Rounded.Exp - MantShift, tens))
        return false;
    if (!TryRoundToReal(false, IntegerValue(tens) + unsigned(digit), 0, m.Rounded)) return false;
    // The exact value stays within a hair of the rounded one, far below 2^128.
    m.Exact = m.Exact * 10 + unsigned(digit);
    return true;
}

NumberFault ParseIntegerText(const uint8_t* text, size_t length, int32_t& value) {
    size_t where = 0;
    return ParseInteger(text, length, value, where);
}

NumberFault ParseDecimalText(const uint8_t* text, size_t length, ExactDecimal& decimal,
                             size_t* where) {
    size_t at = 0;
    // Gives Fault a place to write when the caller wants no position.
    size_t& w = where != nullptr ? *where : at;
    size_t i = 0;
    bool neg = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    Mantissa mantissa;
    int integerDigits = 0, fractionDigits = 0;
    for (; i < length && IsDigit(text[i]); ++i, ++integerDigits)
        if (!AddMantissaDigit(mantissa, text[i] - '0')) return Fault(NumberDigits, i, w);
    const bool point = i < length && text[i] == '.';
    if (point)
        for (++i; i < length && IsDigit(text[i]); ++i, ++fractionDigits)
            if (!AddMantissaDigit(mantissa, text[i] - '0')) return Fault(NumberDigits, i, w);
    // A point can stand without digits before it, as in ".5"; empty text or "E5" is refused here.
    if (!point && integerDigits == 0) return Fault(NumberForm, i, w);
    int32_t exponent = 0;
    if (i < length && (text[i] == 'E' || text[i] == 'e')) {
        size_t in = 0;
        // The exponent may thus have a sign or be hexadecimal: 1E$A is 1E10. Its fault position
        // counts from after the E, hence the i + 1 added below.
        const NumberFault fault = ParseInteger(text + i + 1, length - i - 1, exponent, in);
        if (fault == NumberForm) return Fault(NumberForm, i + 1 + in, w);
        if (fault != NumberOk) return Fault(NumberExponent, i + 1 + in, w);
        if (exponent < -63 || exponent > 63) {
            const size_t sign = text[i + 1] == '+' || text[i + 1] == '-';
            // Steps over the sign and the $ to the first digit, where ParseInteger also puts a
            // range fault: index 4 in 1E-$50.
            return Fault(NumberExponent, i + 1 + sign + (text[i + 1 + sign] == '$'), w);
        }
        // ParseInteger accepts only when it has used all the remaining text.
        i = length;
    }
    if (i != length) return Fault(NumberForm, i, w);
    // Each fraction digit made the mantissa ten times larger: 2.50E3 is 250 with scale 1.
    const int scale = exponent - fractionDigits;
    // Exponent and fraction digits count together: 1E-63 is accepted, but twelve fraction digits
    // before E-63 give -75 and are refused. The fault belongs to the whole number, so its position
    // is 0.
    if (scale < -74 || scale > 38) return Fault(NumberScale, 0, w);
    decimal = {neg, mantissa.Exact, scale};
    return NumberOk;
}
