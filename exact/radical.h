// Square roots of exact numbers in simplest radical form: "27√3", "6√2 + 3√5", and where the
// root is no sum of rational multiples of roots of integers, the nested radical "√(3 + √2)".
#pragma once

#include "surd.h"

#include <string>
#include <vector>

// n = Square² · Free for n > 0: every prime below 2^15 whose square divides n is moved out, and
// a remaining part that is a perfect square too; what else remains stays in Free. Below 2^45
// after the primes below 2^15, what remains is square-free or a square: Free is square-free.
struct SquareSplit {
    Integer Square, Free;
};
SquareSplit SplitSquare(const Integer& n);
// SplitSquare of each of numbers[0 ... count-1], into splits.
void SplitSquares(const Integer* numbers, SquareSplit* splits, int count);

// Coefficient · √Inner, Inner in Q(√2, √3) with integer coefficients and no square root there.
struct NestedTerm {
    Rational Coefficient;
    Surd Inner;
};

// Σ Terms + Σ Nested. Terms: radicands square-free as far as SplitSquare goes, increasing,
// each once, no zero coefficient.
struct RadicalSum {
    std::vector<RadicalTerm> Terms;
    std::vector<NestedTerm> Nested;
};

// factor · Square · √Free, for n ≥ 0 split by SplitSquare: factor · √n.
RadicalSum RootOfSplit(const SquareSplit& split, const Rational& factor);

// √value for value ≥ 0 (a negative value is a fault of the caller).
RadicalSum SquareRoot(const Surd& value);
RadicalSum operator+(const RadicalSum& a, const RadicalSum& b);
RadicalSum Scaled(const RadicalSum& a, const Rational& factor);
std::string RadicalText(const RadicalSum& value);
double ToDouble(const RadicalSum& value);
