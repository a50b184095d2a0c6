#include "hull.h"

#include "exact_sign.h"
#include "model.h"
#include "view.h"

#include <initializer_list>

namespace {

struct Face {
    uint32_t Vertices; // bit v for vertex v
    int A, B, C;       // three of them, not on one line
    int Others;        // the sign OrientSign(A, B, C, v) gives the vertices off the face
};
Face Faces[MaxHullFaces];
int FaceCount = 0;
uint64_t FacesOfEdge[MaxVertices + 1][MaxVertices + 1];

// Vertex v with its doubles for the signs' filter.
SignPoint Point(int v) {
    const Real p[3] = {VertexX[v], VertexY[v], VertexZ[v]};
    return MakeSignPoint(p);
}

bool SamePoint(int a, int b) {
    return VertexX[a] == VertexX[b] && VertexY[a] == VertexY[b] && VertexZ[a] == VertexZ[b];
}

// The vertices of a bit set, lowest first; returns their count.
int Members(uint32_t set, int* out) {
    int n = 0;
    for (; set != 0; set &= set - 1) out[n++] = __builtin_ctz(set);
    return n;
}

bool ModelEdge(int i, int j) {
    return DrawMatrix[i][j] == 1 || DrawMatrix[j][i] == 1;
}

// Every plane through three vertices with all the others on one side holds a face: the
// vertices on that plane. Found once per face, by whichever three of it come first: three of
// a face already found lie on its plane, or on one line, which holds no face. Most planes
// have vertices on both sides; the last two found on either side are tried first.
//
// Seen along the line a-b, a plane through a, b and c is a line through the point a-b, with
// p on its left and q on its right. When q also lies right of the line through p, the three
// surround the point a-b: every plane through a and b then has vertices on both sides, and no
// triple with a and b is tried further. Two such tries a pair: a pair of a face never passes.
void FindFaces(const SignPoint* points, int count) {
    int witness[2] = {0, 0}; // the last vertices found below a plane and above one
    // For a pair of vertices, the vertices of the faces found that hold them both.
    uint32_t sharing[MaxVertices + 1][MaxVertices + 1] = {};
    for (int a = 1; a <= count; ++a)
        for (int b = a + 1; b <= count; ++b) {
            int surroundTries = 2;
            for (int c = b + 1; c <= count; ++c) {
                if ((sharing[a][b] & (1u << c)) || FaceCount == MaxHullFaces) continue;
                uint32_t on = 1u << a | 1u << b | 1u << c;
                const SignPlane plane = MakeSignPlane(points[a], points[b], points[c]);
                int positive = 0, negative = 0;
                uint32_t tried = on;
                auto judge = [&](int d) {
                    tried |= 1u << d;
                    const int s = OrientSign(plane, points[d]);
                    positive += s > 0;
                    negative += s < 0;
                    if (s == 0) on |= 1u << d;
                    if (s != 0) witness[s > 0] = d;
                };
                for (int w : {witness[0], witness[1]})
                    if (w != 0 && !(tried & (1u << w))) judge(w);
                for (int d = 1; d <= count && !(positive > 0 && negative > 0); ++d)
                    if (!(tried & (1u << d))) judge(d);
                if (positive > 0 && negative > 0) {
                    if (surroundTries-- <= 0) continue;
                    const SignPlane along = MakeSignPlane(points[a], points[b], points[witness[1]]);
                    if (OrientSign(along, points[witness[0]]) > 0) break;
                    continue;
                }
                if (positive == 0 && negative == 0) continue;
                Faces[FaceCount++] = {on, a, b, c, positive > 0 ? 1 : -1};
                int members[MaxVertices];
                const int size = Members(on, members);
                for (int i = 0; i < size; ++i)
                    for (int j = i + 1; j < size; ++j) sharing[members[i]][members[j]] |= on;
            }
        }
}

// The pairs of a face's vertices with all its other vertices strictly on one side of them,
// judged against a vertex off the face.
void FindFaceEdges(const SignPoint* points, int f) {
    const Face& face = Faces[f];
    int apex = 1;
    while (face.Vertices & (1u << apex)) ++apex;
    int members[MaxVertices];
    const int size = Members(face.Vertices, members);
    for (int a = 0; a < size; ++a)
        for (int b = a + 1; b < size; ++b) {
            const int i = members[a], j = members[b];
            // The sign of m against i, j and the apex is that of the apex against i, j and m
            // turned, the same turn for every m.
            const SignPlane plane = MakeSignPlane(points[i], points[j], points[apex]);
            int positive = 0, negative = 0, zero = 0;
            for (int k = 0; k < size && zero == 0 && !(positive > 0 && negative > 0); ++k) {
                if (k == a || k == b) continue;
                const int s = OrientSign(plane, points[members[k]]);
                positive += s > 0;
                negative += s < 0;
                zero += s == 0;
            }
            if (zero == 0 && (positive == 0 || negative == 0)) {
                FacesOfEdge[i][j] |= uint64_t{1} << f;
                FacesOfEdge[j][i] |= uint64_t{1} << f;
            }
        }
}

} // namespace

HullResult ComputeHull() {
    FaceCount = 0;
    for (auto& row : FacesOfEdge)
        for (auto& faces : row) faces = 0;
    const int count = UsedVertexCount();
    if (count < 4) return {HullFewVertices, 0, 0};
    SignPoint points[MaxVertices + 1];
    for (int v = 1; v <= count; ++v) points[v] = Point(v);
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j)
            if (SamePoint(i, j)) return {HullSamePoints, i, j};
    FindFaces(points, count);
    if (FaceCount == 0) return {HullFlat, 0, 0};
    for (int f = 0; f < FaceCount; ++f) FindFaceEdges(points, f);
    // A vertex inside the hull, inside a face or on an edge between two others is on no edge.
    for (int i = 1; i <= count; ++i) {
        bool onEdge = false;
        for (int j = 1; j <= count; ++j) onEdge = onEdge || FacesOfEdge[i][j] != 0;
        if (!onEdge) return {HullInner, i, 0};
    }
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j) {
            const bool hull = FacesOfEdge[i][j] != 0;
            if (hull && !ModelEdge(i, j)) return {HullMissingEdge, i, j};
            if (!hull && ModelEdge(i, j)) return {HullExtraEdge, i, j};
        }
    return {};
}

uint64_t VertexFaces(int i) {
    uint64_t faces = 0;
    for (int f = 0; f < FaceCount; ++f)
        if (Faces[f].Vertices & (1u << i)) faces |= uint64_t{1} << f;
    return faces;
}

uint64_t EdgeFaces(int i, int j) {
    if (i < 1 || j < 1 || i > MaxVertices || j > MaxVertices) return 0;
    return FacesOfEdge[i][j];
}

uint64_t FrontFaces() {
    uint64_t front = 0;
    for (int f = 0; f < FaceCount; ++f) {
        const SignPoint a = Point(Faces[f].A), b = Point(Faces[f].B), c = Point(Faces[f].C);
        const SignPlane plane = MakeSignPlane(a, b, c);
        // The outward normal is the cross product's opposite when the others lie on its side.
        if (FacingSign(plane, ViewEye) * Faces[f].Others < 0) front |= uint64_t{1} << f;
    }
    return front;
}
