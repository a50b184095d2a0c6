/*
 * Vector and plane arithmetic on exact surds, so tests for zero need no tolerance. Planes,
 * collinearity and meeting points are all decided from Minus, Cross and Dot. On top of these, the
 * functions that take a problem read its faces by vertex number, and ProblemSection hands the
 * solid to DecideSection.
 */
#include "space.h"

SurdPoint Minus(const SurdPoint& a, const SurdPoint& b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}

SurdPoint Along(const SurdPoint& from, const SurdPoint& to, const Surd& t) {
    const SurdPoint d = Minus(to, from);
    return {from.X + d.X * t, from.Y + d.Y * t, from.Z + d.Z * t};
}

SurdPoint Cross(const SurdPoint& a, const SurdPoint& b) {
    return {a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
}

Surd Dot(const SurdPoint& a, const SurdPoint& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
}

bool IsZero(const SurdPoint& v) {
    return Sign(v.X) == 0 && Sign(v.Y) == 0 && Sign(v.Z) == 0;
}

bool Same(const SurdPoint& a, const SurdPoint& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
}

// Collinear points give a zero normal, and Side is then 0 for every point.
ExactPlane PlaneOfPoints(const SurdPoint& a, const SurdPoint& b, const SurdPoint& c) {
    return {Cross(Minus(b, a), Minus(c, a)), a};
}

// Which side is positive depends on the order of the plane's points, so signs compare only within
// one plane.
int Side(const ExactPlane& plane, const SurdPoint& p) {
    return Sign(Dot(plane.Normal, Minus(p, plane.Origin)));
}

ExactPlane FacePlane(const ConstructionProblem& problem, int face) {
    const std::vector<int>& f = problem.Faces[size_t(face)];
    const std::vector<SurdPoint>& v = problem.Vertices;
    return PlaneOfPoints(v[size_t(f[0])], v[size_t(f[1])], v[size_t(f[2])]);
}

bool InSolid(const ConstructionProblem& problem, const SurdPoint& p) {
    for (size_t f = 0; f < problem.Faces.size(); ++f) {
        const ExactPlane plane = FacePlane(problem, int(f));
        // The side of the face the rest of the solid lies on: that of a vertex off the face.
        int inner = 0;
        for (const SurdPoint& v : problem.Vertices)
            if ((inner = Side(plane, v)) != 0) break;
        // With inner = 1, a point at 1 or 0 passes and one at -1 is out; 0 is the face's plane, so
        // the surface counts as inside.
        if (Side(plane, p) == -inner) return false;
    }
    return true;
}

bool Collinear(const SurdPoint& a, const SurdPoint& b, const SurdPoint& p) {
    return IsZero(Cross(Minus(b, a), Minus(p, a)));
}

bool Meet(const SurdPoint& a, const SurdPoint& b, const SurdPoint& c, const SurdPoint& d,
          SurdPoint& out) {
    const SurdPoint u = Minus(b, a), v = Minus(d, c);
    const SurdPoint w = Cross(u, v);
    // Also true when a = b or c = d; past here w · w is not zero and can divide.
    if (IsZero(w)) return false;
    // a + t·u = c + s·v: t = ((c − a) × v) · w / (w · w).
    const Surd t = Dot(Cross(Minus(c, a), v), w) / Dot(w, w);
    // t is not held to 0..1, so lines may meet beyond their segments. For a = (0,0,0), b =
    // (2,0,0), c = (1,-1,0), d = (1,1,0), t = 8/16 and out = (1,0,0).
    out = Along(a, b, t);
    return Collinear(c, d, out); // skew lines do not meet
}

bool OnSegment(const SurdPoint& a, const SurdPoint& b, const SurdPoint& p) {
    if (!Collinear(a, b, p)) return false;
    const SurdPoint u = Minus(b, a), w = Minus(p, a);
    const Surd t = Dot(w, u);
    // Compares without dividing: for a at 0 and b at 4 on an axis, p at 1 gives 4 of 16, p at 5
    // gives 20 and fails.
    return Sign(t) >= 0 && Compare(t, Dot(u, u)) <= 0;
}

std::string FaceName(const ConstructionProblem& problem, int face) {
    std::string name;
    for (int v : problem.Faces[size_t(face)]) name += problem.Names[size_t(v)];
    return name;
}

ExactCut ProblemSection(const ConstructionProblem& problem) {
    SurdPoint vertices[MaxVertices + 1];
    uint8_t matrix[MaxVertices + 1][MaxVertices + 1] = {};
    const int count = int(problem.Vertices.size());
    // DecideSection's arrays count vertices from 1, hence the shift here and in the matrix.
    for (int k = 0; k < count; ++k) vertices[k + 1] = problem.Vertices[size_t(k)];
    for (const std::vector<int>& face : problem.Faces)
        for (size_t k = 0; k < face.size(); ++k)
            matrix[face[k] + 1][face[(k + 1) % face.size()] + 1] = 1;
    const SurdPoint plane[4] = {{}, problem.Plane[0], problem.Plane[1], problem.Plane[2]};
    return DecideSection(vertices, count, matrix, plane);
}
