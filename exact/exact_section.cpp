#include "exact_section.h"

#include <utility>

ExactSection ExactAnswer;

namespace {

Surd Dot(const SurdPoint& a, const SurdPoint& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

SurdPoint Minus(const SurdPoint& a, const SurdPoint& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

SurdPoint Cross(const SurdPoint& a, const SurdPoint& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

bool IsRational(const SurdPoint& v) {
    return IsRational(v.X) && IsRational(v.Y) && IsRational(v.Z);
}

// |v|. A rational v is c·u with u a primitive integer vector: only |u|², far smaller than
// |v|², is searched for square factors. The section's sides lie along the plane's lines on
// the faces and the area's vector along its normal, so u is that line's or that normal's
// direction, whatever the corners.
RadicalSum Length(const SurdPoint& v) {
    if (!IsRational(v)) return SquareRoot(Dot(v, v));
    const mpq_class* parts[] = {&v.X.Q, &v.Y.Q, &v.Z.Q};
    mpz_class den = 1, num = 0;
    for (const mpq_class* p : parts) {
        mpz_lcm(den.get_mpz_t(), den.get_mpz_t(), p->get_den().get_mpz_t());
        mpz_gcd(num.get_mpz_t(), num.get_mpz_t(), p->get_num().get_mpz_t());
    }
    if (num == 0) return {};
    mpq_class content(num, den);
    content.canonicalize();
    mpz_class square = 0;
    for (const mpq_class* p : parts) {
        const mpq_class unit = *p / content; // an integer
        square += unit.get_num() * unit.get_num();
    }
    return Scaled(SquareRoot(MakeSurd(mpq_class(square))), content);
}

// Text of a ratio's part: parentheses round a sum.
std::string Part(const Surd& value) {
    std::string text = SurdText(value);
    if (text.find(' ') == std::string::npos) return text;
    text.insert(text.begin(), '(');
    text.push_back(')');
    return text;
}

} // namespace

void ComputeExactSection(const int16_t* corners, int count) {
    ExactSection& answer = ExactAnswer;
    answer.Outcome = ExactKnown ? ExactGiven : ExactUnknown;
    answer.Count = count;
    answer.OffEdge = 0;
    answer.Perimeter = answer.Area = {};
    for (int n = 1; n <= count; ++n) answer.Sides[n] = {};
    if (!ExactKnown) return;

    const SurdPoint normal = Cross(Minus(ExactPlanePoints[2], ExactPlanePoints[1]),
                                   Minus(ExactPlanePoints[3], ExactPlanePoints[1]));
    for (int n = 1; n <= count; ++n) {
        ExactCorner& corner = answer.Corners[n];
        corner.From = SectionEdges[corners[n]][0];
        corner.To = SectionEdges[corners[n]][1];
        const SurdPoint& from = ExactVertices[corner.From];
        const SurdPoint& to = ExactVertices[corner.To];
        const Surd den = Dot(normal, Minus(from, to));
        if (Sign(den) == 0) {
            answer.Outcome = ExactOffEdge;
            answer.OffEdge = n;
            return;
        }
        corner.T = Dot(normal, Minus(from, ExactPlanePoints[1])) / den;
        if (Sign(corner.T) < 0 || Compare(corner.T, MakeSurd(1)) > 0) {
            answer.Outcome = ExactOffEdge;
            answer.OffEdge = n;
            return;
        }
        const SurdPoint step = Minus(to, from);
        corner.Point = {from.X + corner.T * step.X, from.Y + corner.T * step.Y,
                        from.Z + corner.T * step.Z};
        // Told from the lower vertex, as a textbook names the edge: CD, AA1.
        if (corner.From > corner.To) {
            std::swap(corner.From, corner.To);
            corner.T = MakeSurd(1) - corner.T;
        }
    }
    if (count < 3) return;

    SurdPoint sum;
    const SurdPoint& first = answer.Corners[1].Point;
    for (int n = 1; n <= count; ++n) {
        const SurdPoint& a = answer.Corners[n].Point;
        const SurdPoint& b = answer.Corners[n % count + 1].Point;
        const SurdPoint side = Minus(b, a);
        answer.Sides[n] = Length(side);
        answer.Perimeter = answer.Perimeter + answer.Sides[n];
        if (n >= 2 && n < count) {
            const SurdPoint c = Cross(Minus(a, first), Minus(b, first));
            sum = {sum.X + c.X, sum.Y + c.Y, sum.Z + c.Z};
        }
    }
    answer.Area = Scaled(Length(sum), mpq_class(1, 2));
}

void RatioParts(const Surd& t, std::string& first, std::string& second) {
    const Surd rest = MakeSurd(1) - t;
    if (IsRational(t)) {
        const mpq_class ratio = t.Q / rest.Q;
        first = ratio.get_num().get_str();
        second = ratio.get_den().get_str();
        return;
    }
    first = Part(t / rest);
    second.assign(1, '1');
}
