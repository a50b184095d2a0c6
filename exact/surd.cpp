#include "surd.h"
#include "number_text.h"
#include "runerror.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int RealOverflow = 205;
constexpr size_t LongestNumber = 64;

Surd Scaled(const Surd& a, const Rational& factor) {
    if (IsRational(a)) return {a.Q * factor, 0, 0, 0};
    return {a.Q * factor, a.R2 * factor, a.R3 * factor, a.R6 * factor};
}

int SignOf(const Rational& value) {
    return sign(value);
}

// The sign of p + q·√2.
int SignRoot2(const Rational& p, const Rational& q) {
    int sp = SignOf(p), sq = SignOf(q);
    if (sp == 0) return sq;
    if (sq == 0 || sp == sq) return sp;
    Rational rest = p * p - 2 * q * q;
    return sp * SignOf(rest);
}

// 2^exponent, exactly.
Rational PowerOfTwo(long exponent) {
    const Integer power = Integer(1) << static_cast<unsigned>(std::labs(exponent));
    return exponent >= 0 ? Rational(power) : Rational(Integer(1), power);
}

// value with each of √2, √3 and √6 replaced by a rational less than 2^-bits below it.
Rational Approximate(const Surd& value, unsigned bits) {
    Rational sum = value.Q;
    const struct {
        const Rational* Coefficient;
        unsigned Radicand;
    } terms[] = {{&value.R2, 2}, {&value.R3, 3}, {&value.R6, 6}};
    for (const auto& t : terms) {
        if (sign(*t.Coefficient) == 0) continue;
        const Integer root = sqrt(Integer(t.Radicand) << (2 * bits));
        sum += *t.Coefficient * Rational(root, Integer(1) << bits);
    }
    return sum;
}

// floor(log2(value)) for value > 0.
long FloorLog2(const Rational& value) {
    const Integer& num = numerator(value);
    const Integer& den = denominator(value);
    long e = long(msb(num)) - long(msb(den));
    const bool below = e >= 0 ? num < (den << unsigned(e)) : (num << unsigned(-e)) < den;
    return below ? e - 1 : e;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The model file's faults in its words; a fraction's own are Zero and Length.
ExactTextFault FromNumberFault(NumberFault fault) {
    switch (fault) {
    case NumberOk:
        return ExactTextOk;
    case NumberDigits:
        return ExactTextDigits;
    case NumberExponent:
        return ExactTextExponent;
    case NumberScale:
        return ExactTextScale;
    default:
        return ExactTextForm;
    }
}

Integer Digits(std::string_view text) {
    Integer n;
    for (char c : text) n = n * 10 + (c - '0');
    return n;
}

// [+|-] digits [/ digits]: the one form the options add to the model file's numbers, a fraction
// whose denominator 1 may be left out. A whole number is exact with any number of digits, as
// its value is (a ratio's part); where a Real must hold it, the caller's range check refuses
// it as the model file's reader does. False for any other text.
bool ParseFraction(std::string_view text, Rational& out, size_t& where, ExactTextFault& fault) {
    size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const size_t top = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i == top) return false;
    if (i == text.size()) {
        out = Digits(text.substr(top));
        if (text[0] == '-') out = -out;
        fault = ExactTextOk;
        return true;
    }
    if (text[i] != '/') return false;
    const size_t bottom = ++i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    if (i != text.size() || i == bottom) {
        where = i;
        fault = ExactTextForm;
        return true;
    }
    const Integer denominator = Digits(text.substr(bottom));
    if (denominator == 0) {
        where = bottom;
        fault = ExactTextZero;
        return true;
    }
    out = Rational(Digits(text.substr(top, bottom - 1 - top)), denominator);
    if (text[0] == '-') out = -out;
    fault = ExactTextOk;
    return true;
}

ExactTextFault ParseText(std::string_view text, Rational& out, size_t& where) {
    if (text.size() > LongestNumber) {
        where = LongestNumber;
        return ExactTextLength;
    }
    ExactTextFault fault;
    if (ParseFraction(text, out, where, fault)) return fault;
    ExactDecimal decimal;
    fault = FromNumberFault(ParseDecimalText(reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size(), decimal, &where));
    if (fault == ExactTextOk) out = DecimalValue(decimal);
    return fault;
}

} // namespace

Surd MakeSurd(const Rational& rational) {
    return {rational, 0, 0, 0};
}

Surd operator+(const Surd& a, const Surd& b) {
    if (IsRational(a) && IsRational(b)) return {a.Q + b.Q, 0, 0, 0};
    return {a.Q + b.Q, a.R2 + b.R2, a.R3 + b.R3, a.R6 + b.R6};
}

Surd operator-(const Surd& a, const Surd& b) {
    if (IsRational(a) && IsRational(b)) return {a.Q - b.Q, 0, 0, 0};
    return {a.Q - b.Q, a.R2 - b.R2, a.R3 - b.R3, a.R6 - b.R6};
}

Surd operator-(const Surd& a) {
    return {-a.Q, -a.R2, -a.R3, -a.R6};
}

// √2·√3 = √6, √2·√6 = 2√3, √3·√6 = 3√2.
Surd operator*(const Surd& a, const Surd& b) {
    // A model file's numbers are all rational: one product instead of sixteen.
    if (IsRational(b)) return Scaled(a, b.Q);
    if (IsRational(a)) return Scaled(b, a.Q);
    Surd r;
    r.Q = a.Q * b.Q + 2 * a.R2 * b.R2 + 3 * a.R3 * b.R3 + 6 * a.R6 * b.R6;
    r.R2 = a.Q * b.R2 + a.R2 * b.Q + 3 * (a.R3 * b.R6 + a.R6 * b.R3);
    r.R3 = a.Q * b.R3 + a.R3 * b.Q + 2 * (a.R2 * b.R6 + a.R6 * b.R2);
    r.R6 = a.Q * b.R6 + a.R6 * b.Q + a.R2 * b.R3 + a.R3 * b.R2;
    return r;
}

// b times its conjugate over √3 lies in Q(√2); that times its conjugate over √2 is rational.
Surd operator/(const Surd& a, const Surd& b) {
    if (IsRational(b)) {
        if (sign(b.Q) == 0) std::abort(); // the divisor is zero: a fault of the caller
        return IsRational(a) ? MakeSurd(a.Q / b.Q) : Scaled(a, 1 / b.Q);
    }
    const Surd over3{b.Q, b.R2, -b.R3, -b.R6};
    const Surd inQ2 = b * over3;
    const Surd over2{inQ2.Q, -inQ2.R2, 0, 0};
    const Rational norm = (inQ2 * over2).Q;
    if (sign(norm) == 0) std::abort(); // the divisor is zero: a fault of the caller
    return Scaled(a * over3 * over2, 1 / norm);
}

// value = u + v·√3 with u = Q + R2·√2 and v = R3 + R6·√2.
int Sign(const Surd& value) {
    int su = SignRoot2(value.Q, value.R2), sv = SignRoot2(value.R3, value.R6);
    if (su == 0) return sv;
    if (sv == 0 || su == sv) return su;
    // u² - 3v², in Q(√2).
    Rational p = value.Q * value.Q + 2 * value.R2 * value.R2 -
                 3 * (value.R3 * value.R3 + 2 * value.R6 * value.R6);
    Rational q = 2 * value.Q * value.R2 - 6 * value.R3 * value.R6;
    return su * SignRoot2(p, q);
}

int Compare(const Surd& a, const Surd& b) {
    return Sign(a - b);
}

bool operator==(const Surd& a, const Surd& b) {
    return a.Q == b.Q && a.R2 == b.R2 && a.R3 == b.R3 && a.R6 == b.R6;
}

bool IsRational(const Surd& value) {
    return sign(value.R2) == 0 && sign(value.R3) == 0 && sign(value.R6) == 0;
}

Rational DecimalValue(const ExactDecimal& decimal) {
    Integer digits = static_cast<uint64_t>(decimal.Digits >> 64);
    digits <<= 64;
    digits |= static_cast<uint64_t>(decimal.Digits);
    if (decimal.Neg) digits = -digits;
    const Integer power = pow(Integer(10), static_cast<unsigned>(std::abs(decimal.Scale)));
    return decimal.Scale >= 0 ? Rational(digits * power) : Rational(digits, power);
}

ExactTextFault ParseExactNumber(std::string_view text, Rational& out, size_t* where) {
    size_t at = 0;
    ExactTextFault fault = ParseText(text, out, at);
    if (fault != ExactTextOk && where != nullptr) *where = at;
    return fault;
}

// The floor of |value|·2^k for a k that makes it a 64-bit integer: the rounding to 40 bits
// then looks only at bits that are exact. The approximation gives the floor to within one or
// two; exact comparisons settle it.
bool TryRoundSurd(const Surd& value, Real& out) {
    const int sign = Sign(value);
    out = Real();
    if (sign == 0) return true;
    const Surd magnitude = sign < 0 ? -value : value;
    for (unsigned bits = 256;; bits *= 4) {
        const Rational approx = Approximate(magnitude, bits);
        if (SignOf(approx) <= 0) continue;
        const long k = 63 - FloorLog2(approx);
        if (k > 100000) return true;   // far below the smallest Real
        if (k < -100000) return false; // far above the largest
        const Rational scale = PowerOfTwo(k);
        const Rational scaled = approx * scale;
        Integer whole = numerator(scaled) / denominator(scaled);
        const Surd shifted = Scaled(magnitude, scale);
        bool settled = false;
        for (int step = 0; step < 4 && !settled; ++step) {
            if (Sign(shifted - MakeSurd(Rational(whole))) < 0)
                --whole;
            else if (Sign(MakeSurd(Rational(whole + 1)) - shifted) <= 0)
                ++whole;
            else
                settled = true;
        }
        if (!settled || whole <= 0 || msb(whole) >= 100) continue;
        const UInt128 sig = UInt128(static_cast<uint64_t>(whole >> 64)) << 64 |
                            UInt128(static_cast<uint64_t>(whole & UINT64_MAX));
        return TryRoundToReal(sign < 0, sig, static_cast<int>(-k), out);
    }
}

Real RoundToReal(const Surd& value) {
    Real out;
    if (!TryRoundSurd(value, out)) RunError(RealOverflow, SiteRealAdd);
    return out;
}

double ToDouble(const Surd& value) {
    const int sign = Sign(value);
    if (sign == 0) return 0;
    for (unsigned bits = 256;; bits *= 4) {
        const Rational approx = Approximate(value, bits);
        if (SignOf(approx) == sign) return RationalToDouble(approx);
    }
}

std::string IntegerText(const Integer& value) {
    // 19 digits at a time from the low end, one division of the long number for each.
    constexpr uint64_t Chunk = 10000000000000000000u;
    Integer rest = abs(value);
    std::vector<uint64_t> chunks;
    while (rest >= Chunk) {
        chunks.push_back(static_cast<uint64_t>(integer_modulus(rest, Chunk)));
        rest /= Chunk;
    }
    std::string out = sign(value) < 0 ? "-" : "";
    out += std::to_string(static_cast<uint64_t>(rest));
    for (size_t k = chunks.size(); k-- > 0;) {
        const std::string digits = std::to_string(chunks[k]);
        out.append(19 - digits.size(), '0');
        out += digits;
    }
    return out;
}

double RationalToDouble(const Rational& value) {
    if (sign(value) == 0) return 0;
    const Integer top = abs(numerator(value));
    const Integer& bottom = denominator(value);
    // floor(|value| · 2^shift) with 53 or 54 bits, then 53: each floor keeps it toward zero.
    const long shift = 53 - (long(msb(top)) - long(msb(bottom)));
    Integer whole = shift >= 0 ? Integer((top << unsigned(shift)) / bottom)
                               : Integer(top / (bottom << unsigned(-shift)));
    int drop = 0;
    if (msb(whole) >= 53) {
        whole >>= 1;
        drop = 1;
    }
    const double magnitude =
        std::ldexp(static_cast<double>(static_cast<uint64_t>(whole)), int(drop - shift));
    return sign(value) < 0 ? -magnitude : magnitude;
}

std::string RationalText(const Rational& value) {
    if (denominator(value) == 1) return IntegerText(numerator(value));
    return IntegerText(numerator(value)) + "/" + IntegerText(denominator(value));
}

std::string RadicalTermsText(const RadicalTerm* terms, int count) {
    std::string out;
    bool first = true;
    for (int n = 0; n < count; ++n) {
        const RadicalTerm& t = terms[n];
        if (sign(t.Coefficient) == 0) continue;
        const bool neg = sign(t.Coefficient) < 0;
        out += first ? (neg ? "-" : "") : (neg ? " - " : " + ");
        first = false;
        const Integer top = abs(numerator(t.Coefficient));
        const Integer& bottom = denominator(t.Coefficient);
        if (t.Radicand == 1) {
            out += IntegerText(top);
        } else {
            if (top != 1) out += IntegerText(top);
            out += "√";
            out += IntegerText(t.Radicand);
        }
        if (bottom != 1) {
            out += '/';
            out += IntegerText(bottom);
        }
    }
    return first ? "0" : out;
}

std::string SurdText(const Surd& value) {
    if (IsRational(value)) return RationalText(value.Q);
    const RadicalTerm terms[] = {{value.Q, 1}, {value.R2, 2}, {value.R3, 3}, {value.R6, 6}};
    return RadicalTermsText(terms, 4);
}
