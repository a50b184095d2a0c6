#include "surd.h"
#include "runerror.h"

#include <cstdlib>

namespace {

constexpr size_t LongestNumber = 64;

Surd Scaled(const Surd& a, const mpq_class& factor) {
    if (IsRational(a)) return {a.Q * factor, 0, 0, 0};
    return {a.Q * factor, a.R2 * factor, a.R3 * factor, a.R6 * factor};
}

int SignOf(const mpq_class& value) {
    return sgn(value);
}

// The sign of p + q·√2.
int SignRoot2(const mpq_class& p, const mpq_class& q) {
    int sp = SignOf(p), sq = SignOf(q);
    if (sp == 0) return sq;
    if (sq == 0 || sp == sq) return sp;
    mpq_class rest = p * p - 2 * q * q;
    return sp * SignOf(rest);
}

// An approximation with at least bits of precision in every step; cancellation between the
// terms can leave fewer in the sum, which the callers check.
void Approximate(const Surd& value, mp_bitcnt_t bits, mpf_t out) {
    mpf_t term, root;
    mpf_init2(term, bits);
    mpf_init2(root, bits);
    mpf_set_q(out, value.Q.get_mpq_t());
    const struct {
        const mpq_class* Coefficient;
        unsigned long Radicand;
    } terms[] = {{&value.R2, 2}, {&value.R3, 3}, {&value.R6, 6}};
    for (const auto& t : terms) {
        if (sgn(*t.Coefficient) == 0) continue;
        mpf_sqrt_ui(root, t.Radicand);
        mpf_set_q(term, t.Coefficient->get_mpq_t());
        mpf_mul(term, term, root);
        mpf_add(out, out, term);
    }
    mpf_clear(term);
    mpf_clear(root);
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The exponent after E as the model file's reader takes it: [+|-] (digits | $ hexdigits).
ExactTextFault ParseExponent(std::string_view text, size_t i, long& exponent, size_t& where) {
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    const bool hex = i < text.size() && text[i] == '$';
    if (hex) ++i;
    const size_t start = i;
    long magnitude = 0;
    for (; i < text.size(); ++i) {
        int digit = hex ? HexDigit(text[i]) : (IsDigit(text[i]) ? text[i] - '0' : -1);
        if (digit < 0) {
            where = i;
            return ExactTextForm;
        }
        // Past the limit the value no longer matters, only that it is too large.
        if (magnitude <= 63) magnitude = magnitude * (hex ? 16 : 10) + digit;
    }
    if (i == start) {
        where = i;
        return ExactTextForm;
    }
    if (magnitude > 63) {
        where = start;
        return ExactTextExponent;
    }
    exponent = neg ? -magnitude : magnitude;
    return ExactTextOk;
}

mpq_class PowerOfTen(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(std::labs(exponent)));
    return exponent >= 0 ? mpq_class(power) : mpq_class(mpz_class(1), power);
}

ExactTextFault ParseText(std::string_view text, mpq_class& out, size_t& where) {
    if (text.size() > LongestNumber) {
        where = LongestNumber;
        return ExactTextLength;
    }
    size_t i = 0;
    bool neg = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) neg = text[i++] == '-';
    mpz_class digits;
    int integerDigits = 0, fractionDigits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++integerDigits)
        digits = digits * 10 + (text[i] - '0');
    if (i < text.size() && text[i] == '/' && integerDigits > 0) {
        const size_t start = ++i;
        mpz_class denominator;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            denominator = denominator * 10 + (text[i] - '0');
        if (i != text.size() || i == start) {
            where = i;
            return ExactTextForm;
        }
        if (denominator == 0) {
            where = start;
            return ExactTextZero;
        }
        out = mpq_class(digits, denominator);
        out.canonicalize();
        if (neg) out = -out;
        return ExactTextOk;
    }
    const bool point = i < text.size() && text[i] == '.';
    if (point)
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++fractionDigits)
            digits = digits * 10 + (text[i] - '0');
    if (!point && integerDigits == 0) {
        where = i;
        return ExactTextForm;
    }
    long exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ExactTextFault fault = ParseExponent(text, i + 1, exponent, where);
        if (fault != ExactTextOk) return fault;
        i = text.size();
    }
    if (i != text.size()) {
        where = i;
        return ExactTextForm;
    }
    out = mpq_class(digits) * PowerOfTen(exponent - fractionDigits);
    if (neg) out = -out;
    return ExactTextOk;
}

} // namespace

Surd MakeSurd(const mpq_class& rational) {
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
        if (sgn(b.Q) == 0) std::abort(); // the divisor is zero: a fault of the caller
        return IsRational(a) ? MakeSurd(a.Q / b.Q) : Scaled(a, 1 / b.Q);
    }
    const Surd over3{b.Q, b.R2, -b.R3, -b.R6};
    const Surd inQ2 = b * over3;
    const Surd over2{inQ2.Q, -inQ2.R2, 0, 0};
    const mpq_class norm = (inQ2 * over2).Q;
    if (sgn(norm) == 0) std::abort(); // the divisor is zero: a fault of the caller
    return Scaled(a * over3 * over2, 1 / norm);
}

// value = u + v·√3 with u = Q + R2·√2 and v = R3 + R6·√2.
int Sign(const Surd& value) {
    int su = SignRoot2(value.Q, value.R2), sv = SignRoot2(value.R3, value.R6);
    if (su == 0) return sv;
    if (sv == 0 || su == sv) return su;
    // u² - 3v², in Q(√2).
    mpq_class p = value.Q * value.Q + 2 * value.R2 * value.R2 -
                  3 * (value.R3 * value.R3 + 2 * value.R6 * value.R6);
    mpq_class q = 2 * value.Q * value.R2 - 6 * value.R3 * value.R6;
    return su * SignRoot2(p, q);
}

int Compare(const Surd& a, const Surd& b) {
    return Sign(a - b);
}

bool operator==(const Surd& a, const Surd& b) {
    return a.Q == b.Q && a.R2 == b.R2 && a.R3 == b.R3 && a.R6 == b.R6;
}

bool IsRational(const Surd& value) {
    return sgn(value.R2) == 0 && sgn(value.R3) == 0 && sgn(value.R6) == 0;
}

ExactTextFault ParseExactNumber(std::string_view text, mpq_class& out, size_t* where) {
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
    for (mp_bitcnt_t bits = 256;; bits *= 4) {
        mpf_t approx;
        mpf_init2(approx, bits);
        Approximate(magnitude, bits, approx);
        if (mpf_sgn(approx) <= 0) {
            mpf_clear(approx);
            continue;
        }
        long exp2 = 0;
        mpf_get_d_2exp(&exp2, approx);
        const long k = 64 - exp2;
        if (k > 100000) return true;   // far below the smallest Real
        if (k < -100000) return false; // far above the largest
        if (k >= 0)
            mpf_mul_2exp(approx, approx, static_cast<mp_bitcnt_t>(k));
        else
            mpf_div_2exp(approx, approx, static_cast<mp_bitcnt_t>(-k));
        mpz_class whole;
        mpz_set_f(whole.get_mpz_t(), approx);
        mpf_clear(approx);
        mpq_class scale;
        if (k >= 0)
            mpq_mul_2exp(scale.get_mpq_t(), mpq_class(1).get_mpq_t(), static_cast<mp_bitcnt_t>(k));
        else
            mpq_div_2exp(scale.get_mpq_t(), mpq_class(1).get_mpq_t(), static_cast<mp_bitcnt_t>(-k));
        const Surd shifted = Scaled(magnitude, scale);
        bool settled = false;
        for (int step = 0; step < 4 && !settled; ++step) {
            if (Sign(shifted - MakeSurd(mpq_class(whole))) < 0)
                --whole;
            else if (Sign(MakeSurd(mpq_class(whole + 1)) - shifted) <= 0)
                ++whole;
            else
                settled = true;
        }
        if (!settled || whole <= 0 || mpz_sizeinbase(whole.get_mpz_t(), 2) > 100) continue;
        const mpz_class high = whole >> 64;
        const UInt128 sig = UInt128(high.get_ui()) << 64 | UInt128(mpz_get_ui(whole.get_mpz_t()));
        return TryRoundToReal(sign < 0, sig, static_cast<int>(-k), out);
    }
}

Real RoundToReal(const Surd& value) {
    Real out;
    if (!TryRoundSurd(value, out)) RunError(ErrorRealOverflow, SiteRealAdd);
    return out;
}

double ToDouble(const Surd& value) {
    const int sign = Sign(value);
    if (sign == 0) return 0;
    for (mp_bitcnt_t bits = 256;; bits *= 4) {
        mpf_t approx;
        mpf_init2(approx, bits);
        Approximate(value, bits, approx);
        const double d = mpf_get_d(approx);
        const bool agrees = mpf_sgn(approx) == sign;
        mpf_clear(approx);
        if (agrees) return d;
    }
}

std::string RadicalTermsText(const RadicalTerm* terms, int count) {
    std::string out;
    bool first = true;
    for (int n = 0; n < count; ++n) {
        const RadicalTerm& t = terms[n];
        if (sgn(t.Coefficient) == 0) continue;
        const bool neg = sgn(t.Coefficient) < 0;
        out += first ? (neg ? "-" : "") : (neg ? " - " : " + ");
        first = false;
        const mpz_class numerator = abs(t.Coefficient.get_num());
        const mpz_class& denominator = t.Coefficient.get_den();
        if (t.Radicand == 1) {
            out += numerator.get_str();
        } else {
            if (numerator != 1) out += numerator.get_str();
            out += "√";
            out += t.Radicand.get_str();
        }
        if (denominator != 1) {
            out += '/';
            out += denominator.get_str();
        }
    }
    return first ? "0" : out;
}

std::string SurdText(const Surd& value) {
    // GMP writes a rational as this does: "-3/4", "7", "0".
    if (IsRational(value)) return value.Q.get_str();
    const RadicalTerm terms[] = {{value.Q, 1}, {value.R2, 2}, {value.R3, 3}, {value.R6, 6}};
    return RadicalTermsText(terms, 4);
}
