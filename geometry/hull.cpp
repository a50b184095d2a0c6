#include "hull.h"

#include "exact.h"
#include "model.h"
#include "view.h"

namespace {

void Point(const Model& model, int v, Real out[3]) {
    out[0] = model.VertexX[v];
    out[1] = model.VertexY[v];
    out[2] = model.VertexZ[v];
}

int Orient(const Model& model, int a, int b, int c, int d) {
    Real pa[3], pb[3], pc[3], pd[3];
    Point(model, a, pa);
    Point(model, b, pb);
    Point(model, c, pc);
    Point(model, d, pd);
    return OrientSign(pa, pb, pc, pd);
}

bool SamePoint(const Model& m, int a, int b) {
    return m.VertexX[a] == m.VertexX[b] && m.VertexY[a] == m.VertexY[b] &&
           m.VertexZ[a] == m.VertexZ[b];
}

bool ModelEdge(const Model& model, int i, int j) {
    return model.EdgeMatrix[i][j] == 1 || model.EdgeMatrix[j][i] == 1;
}

// Every plane through three vertices with all the others on one side holds a face: the
// vertices on that plane. Found once per face, whichever three of it come first.
void FindFaces(Hull& hull, const Model& model, int count) {
    for (int a = 1; a <= count; ++a)
        for (int b = a + 1; b <= count; ++b)
            for (int c = b + 1; c <= count; ++c) {
                int positive = 0, negative = 0;
                uint32_t on = 1u << a | 1u << b | 1u << c;
                for (int d = 1; d <= count; ++d) {
                    if (d == a || d == b || d == c) continue;
                    const int s = Orient(model, a, b, c, d);
                    positive += s > 0;
                    negative += s < 0;
                    if (s == 0) on |= 1u << d;
                }
                if ((positive > 0 && negative > 0) || (positive == 0 && negative == 0)) continue;
                bool known = false;
                for (int f = 0; f < hull.FaceCount; ++f)
                    known = known || hull.Faces[f].Vertices == on;
                if (known || hull.FaceCount == MaxHullFaces) continue;
                hull.Faces[hull.FaceCount++] = {on, a, b, c, positive > 0 ? 1 : -1};
            }
}

// The pairs of a face's vertices with all its other vertices strictly on one side of them,
// judged against a vertex off the face.
void FindFaceEdges(Hull& hull, const Model& model, int f, int count) {
    const HullFace& face = hull.Faces[f];
    int apex = 1;
    while (face.Vertices & (1u << apex)) ++apex;
    for (int i = 1; i <= count; ++i) {
        if (!(face.Vertices & (1u << i))) continue;
        for (int j = i + 1; j <= count; ++j) {
            if (!(face.Vertices & (1u << j))) continue;
            int positive = 0, negative = 0, zero = 0;
            for (int m = 1; m <= count; ++m) {
                if (m == i || m == j || !(face.Vertices & (1u << m))) continue;
                const int s = Orient(model, i, j, m, apex);
                positive += s > 0;
                negative += s < 0;
                zero += s == 0;
            }
            if (zero == 0 && (positive == 0 || negative == 0)) {
                hull.FacesOfEdge[i][j] |= uint64_t{1} << f;
                hull.FacesOfEdge[j][i] |= uint64_t{1} << f;
            }
        }
    }
}

} // namespace

namespace {

HullResult Judge(Hull& hull, const Model& model) {
    const int count = UsedVertexCount(model);
    if (count < 4) return {HullFewVertices, 0, 0};
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j)
            if (SamePoint(model, i, j)) return {HullSamePoints, i, j};
    FindFaces(hull, model, count);
    if (hull.FaceCount == 0) return {HullFlat, 0, 0};
    for (int f = 0; f < hull.FaceCount; ++f) FindFaceEdges(hull, model, f, count);
    // A vertex inside the hull, inside a face or on an edge between two others is on no edge.
    for (int i = 1; i <= count; ++i) {
        bool onEdge = false;
        for (int j = 1; j <= count; ++j) onEdge = onEdge || hull.FacesOfEdge[i][j] != 0;
        if (!onEdge) return {HullInner, i, 0};
    }
    for (int i = 1; i <= count; ++i)
        for (int j = i + 1; j <= count; ++j) {
            const bool edge = hull.FacesOfEdge[i][j] != 0;
            if (edge && !ModelEdge(model, i, j)) return {HullMissingEdge, i, j};
            if (!edge && ModelEdge(model, i, j)) return {HullExtraEdge, i, j};
        }
    return {};
}

} // namespace

Hull ComputeHull(const Model& model) {
    Hull hull;
    hull.Result = Judge(hull, model);
    return hull;
}

uint64_t VertexFaces(const Hull& hull, int i) {
    uint64_t faces = 0;
    for (int f = 0; f < hull.FaceCount; ++f)
        if (hull.Faces[f].Vertices & (1u << i)) faces |= uint64_t{1} << f;
    return faces;
}

uint64_t EdgeFaces(const Hull& hull, int i, int j) {
    if (i < 1 || j < 1 || i > MaxVertices || j > MaxVertices) return 0;
    return hull.FacesOfEdge[i][j];
}

uint64_t FrontFaces(const Hull& hull, const Model& model, const Real eye[3]) {
    uint64_t front = 0;
    for (int f = 0; f < hull.FaceCount; ++f) {
        Real a[3], b[3], c[3];
        Point(model, hull.Faces[f].A, a);
        Point(model, hull.Faces[f].B, b);
        Point(model, hull.Faces[f].C, c);
        // The outward normal is the cross product's opposite when the others lie on its side.
        if (FacingSign(a, b, c, eye) * hull.Faces[f].Others < 0) front |= uint64_t{1} << f;
    }
    return front;
}
