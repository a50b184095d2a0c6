#include "radical.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The primes below 2^15, in order: trial division goes no further (SplitWord).
const std::vector<uint32_t>& Primes() {
    static const std::vector<uint32_t> primes = [] {
        constexpr uint32_t limit = 1 << 15;
        std::vector<bool> composite(limit);
        std::vector<uint32_t> found;
        for (uint32_t p = 2; p < limit; ++p) {
            if (composite[p]) continue;
            found.push_back(p);
            for (uint64_t q = uint64_t(p) * p; q < limit; q += p) composite[q] = true;
        }
        return found;
    }();
    return primes;
}

// Whether n ≥ 0 is a perfect square, and then its root into root. A square is 0, 1, 4 or 9
// modulo 16: three numbers in four are settled without the root.
bool IsSquare(const Integer& n, Integer& root) {
    const unsigned low = static_cast<unsigned>(integer_modulus(n, 16u));
    if (low != 0 && low != 1 && low != 4 && low != 9) return false;
    Integer rest;
    root = sqrt(n, rest);
    return rest == 0;
}

bool Divisible(const Integer& n, unsigned long d) {
    return integer_modulus(n, d) == 0;
}

uint64_t WordRoot(uint64_t n) {
    uint64_t r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (r > 0 && (r > n / r)) --r;
    while ((r + 1) <= n / (r + 1)) ++r;
    return r;
}

// Trial division of n < 2^45 by primes[next ...]: once p³ exceeds what is left, that has at
// most two prime factors, so it is a prime's square or no square at all, and the primes still
// untried could only take out a single factor. The list's end comes no later: the next prime,
// 32771, cubed is above 2^45.
void SplitWord(uint64_t n, size_t next, uint64_t& square, uint64_t& free) {
    const std::vector<uint32_t>& primes = Primes();
    for (; next < primes.size(); ++next) {
        const uint64_t p = primes[next];
        if (p * p * p > n) break;
        if (n % p != 0) continue;
        int power = 0;
        while (n % p == 0) {
            n /= p;
            ++power;
        }
        for (int k = 0; k < power / 2; ++k) square *= p;
        if (power % 2 != 0) free *= p;
    }
    const uint64_t root = WordRoot(n);
    if (root * root == n)
        square *= root;
    else
        free *= n;
}

const Surd Root2{0, 1, 0, 0}, Root3{0, 0, 1, 0};

Surd Over(const Surd& a, const Rational& divisor) {
    return {a.Q / divisor, a.R2 / divisor, a.R3 / divisor, a.R6 / divisor};
}

// A rational t > 0 as Free · c² with Free an integer.
// p/q = f·s²/(g·r²) = f·g·(s/(r·g))², the two split apart: each is smaller than their product,
// and a denominator is often a square already.
Integer SplitRational(const Rational& t, Rational& c) {
    const SquareSplit top = SplitSquare(numerator(t)), bottom = SplitSquare(denominator(t));
    c = Rational(top.Square, bottom.Square * bottom.Free);
    return top.Free * bottom.Free;
}

bool ExactRationalRoot(const Rational& value, Rational& root) {
    Integer num, den;
    if (sign(value) < 0 || !IsSquare(numerator(value), num) || !IsSquare(denominator(value), den))
        return false;
    root = Rational(num, den);
    return true;
}

// Moves a factor d of m (d = 2 or 3, a square in the field) into y as √d.
void FoldFactor(Integer& m, Surd& y, unsigned long d, const Surd& root) {
    if (Divisible(m, d) && !Divisible(m, d * d)) {
        m /= d;
        y = y * root;
    }
}

// z = m·y² for z > 0 in Q(√2), with m an integer free of 2 and y in Q(√2). For z = p + q√2 and
// y = a + b√2: m·a² is (p ± √(p² - 2q²))/2, so the norm must be a rational square.
bool RootInQ2(const Rational& p, const Rational& q, Integer& m, Surd& y) {
    if (sign(q) == 0) {
        if (sign(p) <= 0) return false;
        Rational c;
        m = SplitRational(p, c);
        y = MakeSurd(c);
        FoldFactor(m, y, 2, Root2);
        return true;
    }
    Rational n;
    if (!ExactRationalRoot(p * p - 2 * q * q, n)) return false;
    const Surd z{p, q, 0, 0};
    for (int s : {1, -1}) {
        const Rational t = (p + s * n) / 2;
        if (sign(t) <= 0) continue;
        Rational c;
        m = SplitRational(t, c);
        y = Surd{c, q / (2 * m * c), 0, 0};
        if (!(MakeSurd(Rational(m)) * y * y == z)) continue;
        FoldFactor(m, y, 2, Root2);
        return true;
    }
    return false;
}

// x = m·y² for x > 0 with m an integer free of 2 and 3 and y in Q(√2, √3): the same over
// Q(√2), for x = u + v√3 and y = a + b√3.
bool RootInField(const Surd& x, Integer& m, Surd& y) {
    if (sign(x.R3) == 0 && sign(x.R6) == 0) {
        if (!RootInQ2(x.Q, x.R2, m, y)) return false;
        FoldFactor(m, y, 3, Root3);
        return true;
    }
    const Surd u{x.Q, x.R2, 0, 0}, v{x.R3, x.R6, 0, 0};
    const Surd norm = u * u - MakeSurd(3) * v * v;
    Integer mw;
    Surd w;
    if (!RootInQ2(norm.Q, norm.R2, mw, w) || mw != 1) return false;
    for (int s : {1, -1}) {
        const Surd z = Over(s > 0 ? u + w : u - w, 2);
        if (Sign(z) <= 0) continue;
        Surd a;
        if (!RootInQ2(z.Q, z.R2, m, a)) continue;
        y = a + v / (MakeSurd(Rational(2 * m)) * a) * Root3;
        if (!(MakeSurd(Rational(m)) * y * y == x)) continue;
        FoldFactor(m, y, 3, Root3);
        return true;
    }
    return false;
}

// value = g · rest with g > 0 rational and rest's coefficients coprime integers.
Rational Content(const Surd& value, Surd& rest) {
    const Rational* parts[] = {&value.Q, &value.R2, &value.R3, &value.R6};
    Integer den = 1, num = 0;
    for (const Rational* p : parts) {
        den = lcm(den, denominator(*p));
        num = gcd(num, numerator(*p));
    }
    const Rational g(num, den);
    rest = Over(value, g);
    return g;
}

void AddTerm(std::vector<RadicalTerm>& terms, const RadicalTerm& term) {
    if (sign(term.Coefficient) == 0) return;
    auto at =
        std::lower_bound(terms.begin(), terms.end(), term.Radicand,
                         [](const RadicalTerm& t, const Integer& r) { return t.Radicand < r; });
    if (at != terms.end() && at->Radicand == term.Radicand) {
        at->Coefficient += term.Coefficient;
        if (sign(at->Coefficient) == 0) terms.erase(at);
    } else {
        terms.insert(at, term);
    }
}

void AddNested(std::vector<NestedTerm>& nested, const NestedTerm& term) {
    if (sign(term.Coefficient) == 0) return;
    for (auto at = nested.begin(); at != nested.end(); ++at)
        if (at->Inner == term.Inner) {
            at->Coefficient += term.Coefficient;
            if (sign(at->Coefficient) == 0) nested.erase(at);
            return;
        }
    nested.push_back(term);
}

} // namespace

namespace {

// p out of rest as often as it divides it, into split.
void TakeOut(Integer& rest, uint32_t p, SquareSplit& split) {
    int power = 0;
    while (Divisible(rest, p)) {
        rest /= p;
        ++power;
    }
    for (int k = 0; k < power / 2; ++k) split.Square *= p;
    if (power % 2 != 0) split.Free *= p;
}

size_t TinyPrimeCount() {
    const std::vector<uint32_t>& primes = Primes();
    return size_t(std::lower_bound(primes.begin(), primes.end(), 1000u) - primes.begin());
}

// The primes from 1000 on in groups whose product fits a word: a long number's remainder for
// each group, then that word's remainder for each of its primes, finds the primes that divide.
struct PrimeGroup {
    uint64_t Product = 1;
    size_t First = 0, End = 0; // Primes()[First ... End - 1]
};

const std::vector<PrimeGroup>& Groups() {
    static const std::vector<PrimeGroup> groups = [] {
        const std::vector<uint32_t>& primes = Primes();
        std::vector<PrimeGroup> found;
        for (size_t k = TinyPrimeCount(); k < primes.size(); ++k) {
            if (found.empty() || found.back().Product > UINT64_MAX / primes[k])
                found.push_back({1, k, k});
            found.back().Product *= primes[k];
            found.back().End = k + 1;
        }
        return found;
    }();
    return groups;
}

} // namespace

// Trial division by the primes below 2^15, then the root test: what is left has no prime
// factor below 2^15, so below 2^45 it is a prime, a product of two or a prime's square.
SquareSplit SplitSquare(const Integer& n) {
    SquareSplit split{1, 1};
    Integer root;
    if (IsSquare(n, root)) {
        split.Square = root;
        return split;
    }
    Integer rest = n;
    const std::vector<uint32_t>& primes = Primes();
    for (size_t k = 0; k < TinyPrimeCount(); ++k) TakeOut(rest, primes[k], split);
    for (const PrimeGroup& group : Groups()) {
        // Below 2^45 the trial division of a word takes over, and it ends by 2^15 (SplitWord).
        if (rest < (uint64_t(1) << 45)) {
            uint64_t square = 1, free = 1;
            SplitWord(static_cast<uint64_t>(rest), group.First, square, free);
            split.Square *= square;
            split.Free *= free;
            return split;
        }
        const uint64_t remainder = static_cast<uint64_t>(integer_modulus(rest, group.Product));
        for (size_t k = group.First; k < group.End; ++k)
            if (remainder % primes[k] == 0) TakeOut(rest, primes[k], split);
    }
    if (IsSquare(rest, root))
        split.Square *= root;
    else
        split.Free *= rest;
    return split;
}

void SplitSquares(const Integer* numbers, SquareSplit* splits, int count) {
    for (int k = 0; k < count; ++k) splits[k] = SplitSquare(numbers[k]);
}

RadicalSum RootOfSplit(const SquareSplit& split, const Rational& factor) {
    RadicalSum root;
    AddTerm(root.Terms, {factor * split.Square, split.Free});
    return root;
}

RadicalSum SquareRoot(const Surd& value) {
    RadicalSum root;
    const int sign = Sign(value);
    if (sign < 0) std::abort(); // a length or an area squared is never negative
    if (sign == 0) return root;
    Integer m;
    Surd y;
    if (RootInField(value, m, y)) {
        if (Sign(y) < 0) y = -y;
        const Rational* parts[] = {&y.Q, &y.R2, &y.R3, &y.R6};
        const unsigned long factors[] = {1, 2, 3, 6};
        for (int k = 0; k < 4; ++k) AddTerm(root.Terms, {*parts[k], m * factors[k]});
        return root;
    }
    Surd rest;
    const Rational g = Content(value, rest);
    Rational c;
    const Integer free = SplitRational(g, c);
    root.Nested.push_back({c, MakeSurd(Rational(free)) * rest});
    return root;
}

RadicalSum operator+(const RadicalSum& a, const RadicalSum& b) {
    RadicalSum sum = a;
    for (const RadicalTerm& t : b.Terms) AddTerm(sum.Terms, t);
    for (const NestedTerm& t : b.Nested) AddNested(sum.Nested, t);
    return sum;
}

RadicalSum Scaled(const RadicalSum& a, const Rational& factor) {
    RadicalSum out;
    for (const RadicalTerm& t : a.Terms) AddTerm(out.Terms, {t.Coefficient * factor, t.Radicand});
    for (const NestedTerm& t : a.Nested) AddNested(out.Nested, {t.Coefficient * factor, t.Inner});
    return out;
}

std::string RadicalText(const RadicalSum& value) {
    std::string out = value.Terms.empty() ? ""
                                          : RadicalTermsText(value.Terms.data(),
                                                             static_cast<int>(value.Terms.size()));
    for (const NestedTerm& t : value.Nested) {
        const bool neg = sign(t.Coefficient) < 0;
        out += out.empty() ? (neg ? "-" : "") : (neg ? " - " : " + ");
        const Integer top = abs(numerator(t.Coefficient));
        if (top != 1) out += IntegerText(top);
        out += "√(";
        out += SurdText(t.Inner);
        out += ')';
        if (denominator(t.Coefficient) != 1) {
            out += '/';
            out += IntegerText(denominator(t.Coefficient));
        }
    }
    return out.empty() ? "0" : out;
}

double ToDouble(const RadicalSum& value) {
    long double sum = 0;
    for (const RadicalTerm& t : value.Terms)
        sum += static_cast<long double>(RationalToDouble(t.Coefficient)) *
               std::sqrt(static_cast<long double>(RationalToDouble(Rational(t.Radicand))));
    for (const NestedTerm& t : value.Nested)
        sum += static_cast<long double>(RationalToDouble(t.Coefficient)) *
               std::sqrt(static_cast<long double>(ToDouble(t.Inner)));
    return static_cast<double>(sum);
}
