/*
 * Turns a plane given by three exact points into equation text in a frame with its origin at a
 * chosen vertex. PlaneInBookFrame moves the points, takes a cross product for the normal and
 * normalises the four coefficients. BookPlaneText then appends the nonzero terms to one string,
 * whose emptiness tells AddTerm that it writes the first.
 */
#include "book_frame.h"

namespace {

Integer Numerator(const Rational& value) {
    return numerator(value);
}

Integer Denominator(const Rational& value) {
    return denominator(value);
}

// Of the absolute values, by Euclid's steps.
Integer Gcd(Integer a, Integer b) {
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const Integer rest = a % b;
        a = b;
        b = rest;
    }
    return a;
}

} // namespace

SurdPoint InBookFrame(const SurdPoint& p, const SurdPoint& a) {
    return {p.X - a.X, p.Z - a.Z, p.Y - a.Y};
}

// Reads three[0] to three[2], counted from 0, unlike ExactPlanePoints. Collinear points give four
// zero coefficients.
BookPlane PlaneInBookFrame(const SurdPoint* three, const SurdPoint& a) {
    const SurdPoint p = InBookFrame(three[0], a), q = InBookFrame(three[1], a),
                    r = InBookFrame(three[2], a);
    const Surd u[3] = {q.X - p.X, q.Y - p.Y, q.Z - p.Z};
    const Surd v[3] = {r.X - p.X, r.Y - p.Y, r.Z - p.Z};
    BookPlane plane{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0],
                    Surd()};
    plane.D = -(plane.A * p.X + plane.B * p.Y + plane.C * p.Z);
    Surd* all[4] = {&plane.A, &plane.B, &plane.C, &plane.D};
    bool rational = true;
    for (Surd* c : all) rational = rational && IsRational(*c);
    // Sign of the first nonzero coefficient; the scaling below is by a positive factor, so it
    // stays valid.
    int lead = 0;
    for (Surd* c : all)
        if (lead == 0) lead = Sign(*c);
    if (rational) {
        // Scaled to coprime integers: by the denominators' lcm, then the numerators' gcd.
        Integer denominators = 1, numerators = 0;
        // For 1/2, 1/3, 0, 1 the lcm is 6, the scaled numerators 3, 2, 0, 6 have gcd 1, and each
        // coefficient is multiplied by 6/1.
        for (Surd* c : all)
            denominators = denominators / Gcd(denominators, Denominator(c->Q)) * Denominator(c->Q);
        for (Surd* c : all)
            numerators = Gcd(numerators, Numerator(c->Q) * (denominators / Denominator(c->Q)));
        // Zero only when all four are zero, where the factor would divide by zero.
        if (numerators != 0)
            for (Surd* c : all) *c = *c * MakeSurd(Rational(denominators, numerators));
    }
    if (lead < 0)
        for (Surd* c : all) *c = -*c;
    return plane;
}

namespace {

// How many of √2, √3, √6 and the rational part a number has.
int TermCount(const Surd& value) {
    return (value.Q != 0) + (value.R2 != 0) + (value.R3 != 0) + (value.R6 != 0);
}

// " + 9x", " - x", " + √2·y", " + (1 + √2)·z"; the first term without its " + ".
void AddTerm(std::string& out, const Surd& coefficient, const char* letter) {
    if (Sign(coefficient) == 0) return;
    // Only a single term can give its minus to the joining sign; a sum keeps its signs inside the
    // parentheses.
    const bool single = TermCount(coefficient) == 1;
    const bool negative = single && Sign(coefficient) < 0;
    const Surd shown = negative ? -coefficient : coefficient;
    out += out.empty() ? (negative ? "-" : "") : (negative ? " - " : " + ");
    const std::string text = SurdText(shown);
    const char* times = *letter != 0 ? "·" : "";
    if (!single)
        out += "(" + text + ")" + times;
    else if (!IsRational(shown))
        out += text + times;
    else if (text != "1" || *letter == 0)
        out += text;
    out += letter;
}

} // namespace

std::string BookPlaneText(const BookPlane& plane) {
    std::string out;
    AddTerm(out, plane.A, "x");
    AddTerm(out, plane.B, "y");
    AddTerm(out, plane.C, "z");
    AddTerm(out, plane.D, "");
    return (out.empty() ? "0" : out) + " = 0";
}
