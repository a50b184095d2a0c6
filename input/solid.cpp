/*
 * Builds a solid from its shape and sizes into the model tables: vertices, names and edges. Place
 * computes the vertices and marks the edges, then BuildSolid moves the solid so that its smallest
 * coordinates are 0 and rounds the result to Real. Each coordinate is carried through the same
 * arithmetic twice, as a Surd and as a long double; ExactShape tells whether the Surd half holds
 * true values, and the rounding starts from that half when it does. HeightByEdge finds a pyramid's
 * height from its lateral edge, or says why there is none. Edges are only set, not cleared, so
 * entries left in the matrices by an earlier model would remain.
 */
#include "solid.h"

#include "exact_model.h"
#include "model.h"
#include "names.h"
#include "radical.h"

#include <cassert>
#include <cmath>
#include <cstring>

// Rows go by vertex number from 1, columns are x, y, z. BuildSolid fills them with the shifted
// coordinates before they are rounded to Real.
long double SolidNear[21][3];

namespace {

// One coordinate both ways: exact when the solid's coordinates lie in Q(√2, √3), and as near
// as a long double comes.
struct Coordinate {
    // Holds the true value only where ExactShape is true; for a regular base of 5 sides, say, it
    // is carried along but means nothing.
    Surd Exact;
    long double Near = 0;
};

struct Vertex {
    Coordinate C[3]; // x, y, z
};

Coordinate FromRational(const Rational& value) {
    return {MakeSurd(value), RationalToDouble(value)};
}

Coordinate Plus(const Coordinate& a, const Coordinate& b) {
    return {a.Exact + b.Exact, a.Near + b.Near};
}

Coordinate Minus(const Coordinate& a, const Coordinate& b) {
    return {a.Exact - b.Exact, a.Near - b.Near};
}

// The exact product stays within the four parts of a Surd: √2·√3 is √6, and √2·√6 is 2√3.
Coordinate Times(const Coordinate& a, const Coordinate& b) {
    return {a.Exact * b.Exact, a.Near * b.Near};
}

// factor·√radicand, for a radicand of 2, 3 or 6.
Surd ExactRoot(int radicand, const Rational& factor) {
    // Any radicand other than 2 or 3 would land in R6, so callers must keep to 2, 3 and 6.
    Surd root;
    (radicand == 2 ? root.R2 : radicand == 3 ? root.R3 : root.R6) = factor;
    return root;
}

Coordinate Root(int radicand, const Rational& factor) {
    return {ExactRoot(radicand, factor),
            std::sqrt((long double)radicand) * RationalToDouble(factor)};
}

// cos of degrees, for the angles of bases of 3, 4, 6 and 8 sides: multiples of 45 and 60.
Surd ExactCos(int degrees) {
    // The double remainder brings negative angles into 0 ... 359 as well: -45 gives 315, which the
    // next line folds to 45.
    degrees = ((degrees % 360) + 360) % 360;
    if (degrees > 180) degrees = 360 - degrees;
    // The sign has to be taken before degrees is folded below 90: 120 gives -1 and then 60, so the
    // cosine is -1/2.
    const int sign = degrees > 90 ? -1 : 1;
    if (degrees > 90) degrees = 180 - degrees;
    switch (degrees) {
    case 0:
        return MakeSurd(Rational(sign));
    case 30:
        return ExactRoot(3, Rational(sign, 2));
    case 45:
        return ExactRoot(2, Rational(sign, 2));
    case 60:
        return MakeSurd(Rational(sign, 2));
    default:
        // For the bases named above only 90 gets here. Other angles would give 0 too, so ExactBase
        // must not admit a base that has them.
        return MakeSurd(Rational(0));
    }
}

bool ExactBase(int sides) {
    return sides == 3 || sides == 4 || sides == 6 || sides == 8;
}

// The regular base of edge a on y = 0, walked from A along +x and on round towards +z.
void Base(int sides, const Rational& a, Vertex* out) {
    const long double pi = std::acos(-1.0L);
    Coordinate x = FromRational(0), z = FromRational(0);
    const Coordinate edge = FromRational(a);
    // Each corner is stored before the step to the next one, and the direction turns by 360/sides
    // each time. A square of edge 2 gives (0, 0), (2, 0), (2, 2), (0, 2) in x and z.
    for (int k = 0; k < sides; ++k) {
        out[k].C[0] = x;
        out[k].C[1] = FromRational(0);
        out[k].C[2] = z;
        const long double angle = 2 * pi * k / sides;
        Coordinate cos, sin;
        cos.Near = std::cos(angle);
        sin.Near = std::sin(angle);
        if (ExactBase(sides)) {
            cos.Exact = ExactCos(360 * k / sides);
            // The sine is taken as the cosine of 90 less the angle. The division has no remainder
            // for 3, 4, 6 and 8 sides.
            sin.Exact = ExactCos(90 - 360 * k / sides);
        }
        x = Plus(x, Times(edge, cos));
        z = Plus(z, Times(edge, sin));
    }
}

bool ExactShape(const SolidShape& solid) {
    // Given corners are rational, so they are exact whatever the number of sides.
    return (solid.Kind != SolidPrism && solid.Kind != SolidPyramid) || !solid.Corners.empty() ||
           ExactBase(solid.Sides);
}

// The base given by its corners, or the regular one.
void BaseOf(const SolidShape& solid, Vertex* out) {
    // Place goes on to use Sides vertices, so a list of corners must hold that many.
    if (solid.Corners.empty()) return Base(solid.Sides, solid.Sizes[0], out);
    for (size_t k = 0; k < solid.Corners.size(); ++k)
        out[k] = {{FromRational(solid.Corners[k][0]), FromRational(0),
                   FromRational(solid.Corners[k][1])}};
}

Vertex Above(const Vertex& v, const Coordinate& height) {
    Vertex up = v;
    up.C[1] = Plus(v.C[1], height);
    return up;
}

// The centre of the first count vertices.
Vertex Centre(const Vertex* v, int count) {
    // The mean of the vertices, which for a regular base is its centre; for other corners it is
    // just their average. The count must not be 0.
    Vertex centre;
    for (int c = 0; c < 3; ++c) {
        Coordinate sum = FromRational(0);
        for (int k = 0; k < count; ++k) sum = Plus(sum, v[k].C[c]);
        centre.C[c] = Times(sum, FromRational(Rational(1, count)));
    }
    return centre;
}

// Takes vertex numbers from 1, while the arrays of Vertex start at 0: v[k] is vertex k + 1. Both
// directions are set, which keeps the matrices symmetric.
void Edge(int i, int j) {
    EdgeMatrix[i][j] = EdgeMatrix[j][i] = 1;
    DrawMatrix[i][j] = DrawMatrix[j][i] = 1;
    ModelMatrix[i][j] = ModelMatrix[j][i] = 1;
}

// Edges round the vertices first ... first + count - 1.
void Ring(int first, int count) {
    // The remainder closes the ring: Ring(5, 4) joins 5-6, 6-7, 7-8 and 8-5.
    for (int k = 0; k < count; ++k) Edge(first + k, first + (k + 1) % count);
}

// The vertices in name order, and the edges.
int Place(const SolidShape& solid, Vertex* v) {
    const Rational* size = solid.Sizes;
    switch (solid.Kind) {
    case SolidCube:
    case SolidBox: {
        // AB runs along x, AD along z and AA1 up y. A cube takes its first size for all three.
        const Rational ab = size[0], ad = solid.Kind == SolidCube ? size[0] : size[1];
        const Rational aa1 = solid.Kind == SolidCube ? size[0] : size[2];
        const Rational corners[4][2] = {{0, 0}, {ab, 0}, {ab, ad}, {0, ad}};
        for (int k = 0; k < 4; ++k) {
            v[k] = {{FromRational(corners[k][0]), FromRational(0), FromRational(corners[k][1])}};
            v[k + 4] = Above(v[k], FromRational(aa1));
        }
        Ring(1, 4);
        Ring(5, 4);
        for (int k = 1; k <= 4; ++k) Edge(k, k + 4);
        return 8;
    }
    case SolidPrism: {
        const int n = solid.Sides;
        BaseOf(solid, v);
        // The top vertex n + k stands over the base vertex k, and the edges k to k + n below rely
        // on this order.
        for (int k = 0; k < n; ++k) v[n + k] = Above(v[k], FromRational(size[1]));
        Ring(1, n);
        Ring(n + 1, n);
        for (int k = 1; k <= n; ++k) Edge(k, k + n);
        return 2 * n;
    }
    case SolidPyramid: {
        const int n = solid.Sides;
        BaseOf(solid, v);
        Coordinate height = FromRational(size[1]);
        if (solid.ByEdge) {
            std::string why;
            // The call stands outside the assert because it fills in the height, which must happen
            // in a build without asserts too. Until then height holds the lateral edge's length.
            [[maybe_unused]] const bool known = HeightByEdge(solid, height.Exact, height.Near, why);
            assert(known && "ParseSolid lets through only a height that can be had");
        }
        // The later choice wins: a given point over a corner, and a corner over the centre.
        // ApexOver counts corners from 0, and a negative value means none.
        Vertex foot = Centre(v, n);
        if (solid.ApexOver >= 0) foot = v[solid.ApexOver];
        if (solid.HasApexPoint)
            foot = {{FromRational(solid.ApexPoint[0]), FromRational(0),
                     FromRational(solid.ApexPoint[1])}};
        v[n] = Above(foot, height);
        Ring(1, n);
        for (int k = 1; k <= n; ++k) Edge(k, n + 1);
        return n + 1;
    }
    case SolidTetrahedron: {
        Base(3, size[0], v);
        // The apex above the base's centre, at the height a·√6/3.
        v[3] = Above(Centre(v, 3), Root(6, Rational(size[0] / 3)));
        for (int i = 1; i <= 4; ++i)
            for (int j = i + 1; j <= 4; ++j) Edge(i, j);
        return 4;
    }
    case SolidOctahedron: {
        // The square ABCD at the height a·√2/2, with E above its centre and F below, on y = 0.
        const Coordinate half = Root(2, Rational(size[0] / 2));
        Base(4, size[0], v);
        for (int k = 0; k < 4; ++k) v[k] = Above(v[k], half);
        // Taken after the square was raised, so it lies at the height half: E comes to a·√2 and F
        // to exactly 0.
        const Vertex centre = Centre(v, 4);
        v[4] = Above(centre, half);
        v[5] = Above(centre, Minus(FromRational(0), half));
        // E and F are opposite and stay unjoined: 4 edges of the square and 8 to the two apexes.
        Ring(1, 4);
        for (int k = 1; k <= 4; ++k) {
            Edge(k, 5);
            Edge(k, 6);
        }
        return 6;
    }
    }
    return 0;
}

} // namespace

// Returns false at the first coordinate that cannot be had as a Real. By then the count, the edges
// and the vertices before it are already in the tables, so the model must not be used.
bool BuildSolid(const SolidShape& solid) {
    Vertex v[MaxVertices];
    const int count = Place(solid, v);
    const bool exact = ExactShape(solid);
    // Moved so that the smallest of each coordinate is 0, its vertex found exactly where the
    // coordinates are exact.
    for (int c = 0; c < 3; ++c) {
        // Each axis finds its own lowest vertex. A regular hexagon of edge 2 has x = 0, 2, 3, 2,
        // 0, -1, so the sixth vertex sets the shift and A moves to x = 1.
        int lowest = 0;
        for (int k = 1; k < count; ++k) {
            const Coordinate &a = v[k].C[c], &b = v[lowest].C[c];
            if (exact ? Compare(a.Exact, b.Exact) < 0 : a.Near < b.Near) lowest = k;
        }
        // A copy, not a reference: the loop below also changes v[lowest], and later vertices would
        // be shifted by 0.
        const Coordinate shift = v[lowest].C[c];
        for (int k = 0; k < count; ++k) v[k].C[c] = Minus(v[k].C[c], shift);
        // The lowest is exactly 0 both ways, not a near value less itself.
        v[lowest].C[c] = FromRational(0);
    }
    VertexCount = int8_t(count);
    const std::vector<std::string> names = SolidNames(solid);
    ExactKnown = exact;
    for (int k = 0; k < count; ++k) {
        const int i = k + 1;
        std::strcpy(VertexNames[i], names[size_t(k)].c_str());
        Real* tables[3] = {&VertexX[i], &VertexY[i], &VertexZ[i]};
        Surd* exactTables[3] = {&ExactVertices[i].X, &ExactVertices[i].Y, &ExactVertices[i].Z};
        for (int c = 0; c < 3; ++c) {
            SolidNear[i][c] = v[k].C[c].Near;
            if (exact) {
                *exactTables[c] = v[k].C[c].Exact;
                if (!TryRoundSurd(v[k].C[c].Exact, *tables[c])) return false;
            } else if (!NearestReal(v[k].C[c].Near, *tables[c])) {
                return false;
            }
        }
    }
    return true;
}

// Works on the regular base of edge Sizes[0], with Sizes[1] as the lateral edge. For a square base
// of edge 4 and a lateral edge of 3, H² = 9 - 4 - 4 = 1, so the height is 1.
bool HeightByEdge(const SolidShape& solid, Surd& exact, long double& near, std::string& why) {
    Vertex v[MaxVertices];
    Base(solid.Sides, solid.Sizes[0], v);
    const Vertex centre = Centre(v, solid.Sides);
    // H² = L² - R², R the distance from the base's centre to a corner.
    Coordinate square = Times(FromRational(solid.Sizes[1]), FromRational(solid.Sizes[1]));
    // Only x and z: the base lies on y = 0, so y adds nothing to R².
    for (int c = 0; c < 3; c += 2) {
        const Coordinate d = Minus(v[0].C[c], centre.C[c]);
        square = Minus(square, Times(d, d));
    }
    bool exactly = ExactBase(solid.Sides);
    // Zero is refused as well, since the apex would lie in the base. The exact sign decides where
    // there is one, as rounding could put a zero on either side.
    if (exactly ? Sign(square.Exact) <= 0 : square.Near <= 0) {
        why = "боковое ребро не длиннее радиуса описанной окружности основания: вершине "
              "пирамиды негде быть";
        return false;
    }
    near = std::sqrt(square.Near);
    // Without an exact base only near is given, and exact is left untouched.
    if (!exactly) return true;
    const RadicalSum root = SquareRoot(square.Exact);
    exact = Surd();
    // Gathers the root into a Surd, where only radicands 1, 2, 3 and 6 have a place. A square base
    // of edge 2 with a lateral edge of 3 gives H² = 7, and √7 is refused.
    for (const RadicalTerm& term : root.Terms) {
        bool known = false;
        for (int radicand : {2, 3, 6})
            if (term.Radicand == radicand) {
                exact = exact + ExactRoot(radicand, term.Coefficient);
                known = true;
            }
        if (term.Radicand == 1) exact = exact + MakeSurd(term.Coefficient);
        exactly = exactly && (known || term.Radicand == 1);
    }
    // A nested root left over also has no place in a Surd, even when all the plain terms do.
    if (exactly && root.Nested.empty()) return true;
    why = "высота пирамиды " + RadicalText(root) +
          " не выражается через √2 и √3: такие числа программа пока не берёт";
    return false;
}
