#include "radical.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

// The product of the primes below 10^6: for a number too large for a machine word, one gcd
// with it finds every one of them that divides it, as trial division by each would.
const mpz_class& SmallPrimes() {
    static const mpz_class product = [] {
        mpz_class p;
        mpz_primorial_ui(p.get_mpz_t(), 999999);
        return p;
    }();
    return product;
}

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

uint64_t Word(const mpz_class& n) {
    uint64_t word = 0;
    mpz_export(&word, nullptr, -1, sizeof word, 0, 0, n.get_mpz_t());
    return word;
}

mpz_class FromWord(uint64_t word) {
    mpz_class n;
    mpz_import(n.get_mpz_t(), 1, -1, sizeof word, 0, 0, &word);
    return n;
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

Surd Over(const Surd& a, const mpq_class& divisor) {
    return {a.Q / divisor, a.R2 / divisor, a.R3 / divisor, a.R6 / divisor};
}

// A rational t > 0 as Free · c² with Free an integer.
// p/q = f·s²/(g·r²) = f·g·(s/(r·g))², the two split apart: each is smaller than their product,
// and a denominator is often a square already.
mpz_class SplitRational(const mpq_class& t, mpq_class& c) {
    const SquareSplit top = SplitSquare(t.get_num()), bottom = SplitSquare(t.get_den());
    c = mpq_class(top.Square, bottom.Square * bottom.Free);
    c.canonicalize();
    return top.Free * bottom.Free;
}

bool ExactRationalRoot(const mpq_class& value, mpq_class& root) {
    if (sgn(value) < 0 || !mpz_perfect_square_p(value.get_num().get_mpz_t()) ||
        !mpz_perfect_square_p(value.get_den().get_mpz_t()))
        return false;
    mpz_class num, den;
    mpz_sqrt(num.get_mpz_t(), value.get_num().get_mpz_t());
    mpz_sqrt(den.get_mpz_t(), value.get_den().get_mpz_t());
    root = mpq_class(num, den);
    return true;
}

// Moves a factor d of m (d = 2 or 3, a square in the field) into y as √d.
void FoldFactor(mpz_class& m, Surd& y, unsigned long d, const Surd& root) {
    if (mpz_divisible_ui_p(m.get_mpz_t(), d) && !mpz_divisible_ui_p(m.get_mpz_t(), d * d)) {
        mpz_divexact_ui(m.get_mpz_t(), m.get_mpz_t(), d);
        y = y * root;
    }
}

// z = m·y² for z > 0 in Q(√2), with m an integer free of 2 and y in Q(√2). For z = p + q√2 and
// y = a + b√2: m·a² is (p ± √(p² - 2q²))/2, so the norm must be a rational square.
bool RootInQ2(const mpq_class& p, const mpq_class& q, mpz_class& m, Surd& y) {
    if (sgn(q) == 0) {
        if (sgn(p) <= 0) return false;
        mpq_class c;
        m = SplitRational(p, c);
        y = MakeSurd(c);
        FoldFactor(m, y, 2, Root2);
        return true;
    }
    mpq_class n;
    if (!ExactRationalRoot(p * p - 2 * q * q, n)) return false;
    const Surd z{p, q, 0, 0};
    for (int s : {1, -1}) {
        const mpq_class t = (p + s * n) / 2;
        if (sgn(t) <= 0) continue;
        mpq_class c;
        m = SplitRational(t, c);
        y = Surd{c, q / (2 * m * c), 0, 0};
        if (!(MakeSurd(mpq_class(m)) * y * y == z)) continue;
        FoldFactor(m, y, 2, Root2);
        return true;
    }
    return false;
}

// x = m·y² for x > 0 with m an integer free of 2 and 3 and y in Q(√2, √3): the same over
// Q(√2), for x = u + v√3 and y = a + b√3.
bool RootInField(const Surd& x, mpz_class& m, Surd& y) {
    if (sgn(x.R3) == 0 && sgn(x.R6) == 0) {
        if (!RootInQ2(x.Q, x.R2, m, y)) return false;
        FoldFactor(m, y, 3, Root3);
        return true;
    }
    const Surd u{x.Q, x.R2, 0, 0}, v{x.R3, x.R6, 0, 0};
    const Surd norm = u * u - MakeSurd(3) * v * v;
    mpz_class mw;
    Surd w;
    if (!RootInQ2(norm.Q, norm.R2, mw, w) || mw != 1) return false;
    for (int s : {1, -1}) {
        const Surd z = Over(s > 0 ? u + w : u - w, 2);
        if (Sign(z) <= 0) continue;
        Surd a;
        if (!RootInQ2(z.Q, z.R2, m, a)) continue;
        y = a + v / (MakeSurd(mpq_class(2 * m)) * a) * Root3;
        if (!(MakeSurd(mpq_class(m)) * y * y == x)) continue;
        FoldFactor(m, y, 3, Root3);
        return true;
    }
    return false;
}

// value = g · rest with g > 0 rational and rest's coefficients coprime integers.
mpq_class Content(const Surd& value, Surd& rest) {
    const mpq_class* parts[] = {&value.Q, &value.R2, &value.R3, &value.R6};
    mpz_class den = 1, num = 0;
    for (const mpq_class* p : parts) {
        mpz_lcm(den.get_mpz_t(), den.get_mpz_t(), p->get_den().get_mpz_t());
        mpz_gcd(num.get_mpz_t(), num.get_mpz_t(), p->get_num().get_mpz_t());
    }
    mpq_class g(num, den);
    g.canonicalize();
    rest = Over(value, g);
    return g;
}

void AddTerm(std::vector<RadicalTerm>& terms, const RadicalTerm& term) {
    if (sgn(term.Coefficient) == 0) return;
    auto at =
        std::lower_bound(terms.begin(), terms.end(), term.Radicand,
                         [](const RadicalTerm& t, const mpz_class& r) { return t.Radicand < r; });
    if (at != terms.end() && at->Radicand == term.Radicand) {
        at->Coefficient += term.Coefficient;
        if (sgn(at->Coefficient) == 0) terms.erase(at);
    } else {
        terms.insert(at, term);
    }
}

void AddNested(std::vector<NestedTerm>& nested, const NestedTerm& term) {
    if (sgn(term.Coefficient) == 0) return;
    for (auto at = nested.begin(); at != nested.end(); ++at)
        if (at->Inner == term.Inner) {
            at->Coefficient += term.Coefficient;
            if (sgn(at->Coefficient) == 0) nested.erase(at);
            return;
        }
    nested.push_back(term);
}

} // namespace

namespace {

// The primes below 1000 out of rest, into split; what is left stays in rest.
void SplitTinyPrimes(mpz_class& rest, SquareSplit& split) {
    const std::vector<uint32_t>& primes = Primes();
    for (size_t next = 0; next < primes.size() && primes[next] < 1000; ++next) {
        const unsigned long p = primes[next];
        int power = 0;
        while (mpz_divisible_ui_p(rest.get_mpz_t(), p)) {
            mpz_divexact_ui(rest.get_mpz_t(), rest.get_mpz_t(), p);
            ++power;
        }
        for (int k = 0; k < power / 2; ++k) split.Square *= p;
        if (power % 2 != 0) split.Free *= p;
    }
}

size_t TinyPrimeCount() {
    const std::vector<uint32_t>& primes = Primes();
    return size_t(std::lower_bound(primes.begin(), primes.end(), 1000u) - primes.begin());
}

// rest free of primes below 1000; g the product of the primes below 10^6 that divide it.
void SplitByGcd(mpz_class& rest, mpz_class g, SquareSplit& split) {
    mpz_class odd = 1, even = 1;
    // g is the product of the small primes whose power in rest is at least k.
    for (int k = 1; g != 1; ++k) {
        mpz_divexact(rest.get_mpz_t(), rest.get_mpz_t(), g.get_mpz_t());
        (k % 2 == 0 ? even : odd) *= g;
        mpz_gcd(g.get_mpz_t(), rest.get_mpz_t(), g.get_mpz_t());
    }
    split.Square *= even;
    split.Free *= odd / even;
    if (mpz_perfect_square_p(rest.get_mpz_t())) {
        mpz_sqrt(rest.get_mpz_t(), rest.get_mpz_t());
        split.Square *= rest;
    } else {
        split.Free *= rest;
    }
}

} // namespace

void SplitSquares(const mpz_class* numbers, SquareSplit* splits, int count) {
    std::vector<mpz_class> rests;
    std::vector<int> pending;
    for (int k = 0; k < count; ++k) {
        SquareSplit& split = splits[k];
        split = {1, 1};
        if (mpz_perfect_square_p(numbers[k].get_mpz_t())) {
            mpz_sqrt(split.Square.get_mpz_t(), numbers[k].get_mpz_t());
            continue;
        }
        mpz_class rest = numbers[k];
        SplitTinyPrimes(rest, split);
        // Up to 2^45 trial division stops by 2^15 (p³ past what is left); above, the gcd.
        if (mpz_sizeinbase(rest.get_mpz_t(), 2) <= 45) {
            uint64_t square = 1, free = 1;
            SplitWord(Word(rest), TinyPrimeCount(), square, free);
            split.Square *= FromWord(square);
            split.Free *= FromWord(free);
            continue;
        }
        rests.push_back(rest);
        pending.push_back(k);
    }
    if (pending.empty()) return;
    mpz_class g;
    if (pending.size() == 1 && mpz_sizeinbase(rests[0].get_mpz_t(), 2) <= 64) {
        // Against a word GMP's gcd reduces the product itself, fast.
        mpz_gcd(g.get_mpz_t(), rests[0].get_mpz_t(), SmallPrimes().get_mpz_t());
        SplitByGcd(rests[0], g, splits[pending[0]]);
        return;
    }
    // One remainder of the product for all of them: the product's cost grows with each
    // number's length far more slowly than a remainder for each.
    mpz_class product = 1, remainder;
    for (const mpz_class& rest : rests) product *= rest;
    mpz_tdiv_r(remainder.get_mpz_t(), SmallPrimes().get_mpz_t(), product.get_mpz_t());
    for (size_t k = 0; k < pending.size(); ++k) {
        mpz_tdiv_r(g.get_mpz_t(), remainder.get_mpz_t(), rests[k].get_mpz_t());
        mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), rests[k].get_mpz_t());
        SplitByGcd(rests[k], g, splits[pending[k]]);
    }
}

SquareSplit SplitSquare(const mpz_class& n) {
    SquareSplit split;
    SplitSquares(&n, &split, 1);
    return split;
}

RadicalSum RootOfSplit(const SquareSplit& split, const mpq_class& factor) {
    RadicalSum root;
    AddTerm(root.Terms, {factor * split.Square, split.Free});
    return root;
}

RadicalSum SquareRoot(const Surd& value) {
    RadicalSum root;
    const int sign = Sign(value);
    if (sign < 0) std::abort(); // a length or an area squared is never negative
    if (sign == 0) return root;
    mpz_class m;
    Surd y;
    if (RootInField(value, m, y)) {
        if (Sign(y) < 0) y = -y;
        const mpq_class* parts[] = {&y.Q, &y.R2, &y.R3, &y.R6};
        const unsigned long factors[] = {1, 2, 3, 6};
        for (int k = 0; k < 4; ++k) AddTerm(root.Terms, {*parts[k], m * factors[k]});
        return root;
    }
    Surd rest;
    const mpq_class g = Content(value, rest);
    mpq_class c;
    const mpz_class free = SplitRational(g, c);
    root.Nested.push_back({c, MakeSurd(mpq_class(free)) * rest});
    return root;
}

RadicalSum operator+(const RadicalSum& a, const RadicalSum& b) {
    RadicalSum sum = a;
    for (const RadicalTerm& t : b.Terms) AddTerm(sum.Terms, t);
    for (const NestedTerm& t : b.Nested) AddNested(sum.Nested, t);
    return sum;
}

RadicalSum Scaled(const RadicalSum& a, const mpq_class& factor) {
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
        const bool neg = sgn(t.Coefficient) < 0;
        out += out.empty() ? (neg ? "-" : "") : (neg ? " - " : " + ");
        const mpz_class numerator = abs(t.Coefficient.get_num());
        if (numerator != 1) out += numerator.get_str();
        out += "√(";
        out += SurdText(t.Inner);
        out += ')';
        if (t.Coefficient.get_den() != 1) {
            out += '/';
            out += t.Coefficient.get_den().get_str();
        }
    }
    return out.empty() ? "0" : out;
}

double ToDouble(const RadicalSum& value) {
    long double sum = 0;
    for (const RadicalTerm& t : value.Terms)
        sum += static_cast<long double>(t.Coefficient.get_d()) *
               std::sqrt(static_cast<long double>(t.Radicand.get_d()));
    for (const NestedTerm& t : value.Nested)
        sum += static_cast<long double>(t.Coefficient.get_d()) *
               std::sqrt(static_cast<long double>(ToDouble(t.Inner)));
    return static_cast<double>(sum);
}
