// The picture as the program computes it, against the same picture worked the plain way: every
// cut from its own formula, every repeat against every earlier point, both ends of every edge
// projected. The fast paths (plane values kept per vertex, a hash for repeats, each vertex
// projected once) must give the same points, corners, pixels and run-time errors.
#include "corner_order.h"
#include "geometry.h"
#include "graph.h"
#include "memory_surface.h"
#include "model.h"
#include "picture.h"
#include "runerror.h"
#include "step.h"
#include "steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace {

struct Outcome {
    int Code = 0;
    uint16_t Site = 0;
    StepRecord Step; // what was being computed when the error came
    int16_t SectionCount = 0, PolygonCount = 0;
    std::vector<ModelPoint> Points;
    std::vector<ScreenPoint> Polygon;
    std::vector<uint8_t> Frame;
};

bool Same(const Real& a, const Real& b) {
    return a.Exp == b.Exp && a.Neg == b.Neg && a.Mant == b.Mant;
}

bool Same(const ScreenPoint& a, const ScreenPoint& b) {
    return a.X == b.X && a.Y == b.Y;
}

bool Same(const ModelPoint& a, const ModelPoint& b) {
    return Same(a.X, b.X) && Same(a.Y, b.Y) && Same(a.Z, b.Z);
}

void PlainCut(int i, int j) {
    const Real xi = run.Model.VertexX[i], yi = run.Model.VertexY[i], zi = run.Model.VertexZ[i];
    const Real xj = run.Model.VertexX[j], yj = run.Model.VertexY[j], zj = run.Model.VertexZ[j];
    const Plane& p = run.Plane;
    CurrentStep = {ComputingCut, static_cast<int16_t>(i), static_cast<int16_t>(j)};
    Real term = (xi - xj) * p.A;
    Real den = term + (yi - yj) * p.B;
    den = den + (zi - zj) * p.C;
    if (den == Real(0)) return;
    Real num = p.A * xi + p.D;
    num = num + p.B * yi;
    num = num + p.C * zi;
    Real t = num / den;
    if (t < Real(0) || t > Real(1)) return;
    ++run.Section.Count;
    run.Section.Edges[run.Section.Count][0] = static_cast<uint8_t>(i);
    run.Section.Edges[run.Section.Count][1] = static_cast<uint8_t>(j);
    run.Section.Points[run.Section.Count].X = (xj - xi) * t + xi;
    run.Section.Points[run.Section.Count].Y = (yj - yi) * t + yi;
    run.Section.Points[run.Section.Count].Z = (zj - zi) * t + zi;
}

int PlainRepeats; // models where the plain polygon dropped a repeat

void PlainPolygon() {
    SetBkColor(White);
    int16_t corners[MaxSectionPoints];
    int cornerCount = run.Section.Count > 0 ? 1 : 0;
    corners[0] = 1;
    const int16_t n = run.Section.Count;
    for (int i = 2; i <= n; ++i) {
        bool repeat = false;
        for (int j = 1; j < i && !repeat; ++j)
            repeat = Same(run.Section.Points[i], run.Section.Points[j]);
        if (repeat)
            --run.Section.Count;
        else
            corners[cornerCount++] = static_cast<int16_t>(i);
    }
    if (run.Section.Count < n) ++PlainRepeats;
    OrderCorners(run.Section, run.Plane, corners, cornerCount);
    auto project = [](int16_t index) {
        CurrentStep = {ComputingSectionPoint, index, 0};
        const ModelPoint& p = run.Section.Points[index];
        return ProjectPoint(run.Projection, p.X, p.Y, p.Z);
    };
    run.Picture.Polygon.Points[1] = project(corners[0]);
    run.Picture.Polygon.Count = 1;
    for (int c = 1; c < cornerCount; ++c) {
        ++run.Picture.Polygon.Count;
        run.Picture.Polygon.Points[run.Picture.Polygon.Count] = project(corners[c]);
    }
}

void PlainWireframe() {
    SetColor(Green);
    for (int i = 1; i <= run.Model.VertexCount; ++i)
        for (int j = 1; j <= run.Model.VertexCount; ++j) {
            if (run.Model.EdgeMatrix[i][j] != 1) continue;
            CurrentStep = {ComputingVertex, static_cast<int16_t>(i), 0};
            ScreenPoint a = ProjectPoint(run.Projection, run.Model.VertexX[i], run.Model.VertexY[i],
                                         run.Model.VertexZ[i]);
            CurrentStep = {ComputingVertex, static_cast<int16_t>(j), 0};
            ScreenPoint b = ProjectPoint(run.Projection, run.Model.VertexX[j], run.Model.VertexY[j],
                                         run.Model.VertexZ[j]);
            Line(a.X, a.Y, b.X, b.Y);
            run.Model.EdgeMatrix[j][i] = 0;
        }
}

// The walk chooses its edges as before; the trace gives them in order for the plain cuts.
void PlainPicture() {
    run.Projection = ProjectionOf(run.Model, run.View);
    run.Plane = PlaneOf(run.Model);
    WalkTrace trace;
    try {
        run.Section = Cut(run.Model, run.Plane, &trace);
    } catch (const RuntimeError&) {
        // The trace holds the edge that failed; the plain cuts must fail there too.
    }
    run.Section = Section();
    for (int n = 1; n <= trace.Count; ++n) PlainCut(trace.Steps[n][0], trace.Steps[n][1]);
    PlainPolygon();
    DrawSection(run.Picture, run.Model, run.Section, run.Projection);
    PlainWireframe();
}

struct Sample {
    int8_t Count;
    Real X[MaxVertices + 1], Y[MaxVertices + 1], Z[MaxVertices + 1];
    ModelPoint Plane[4];
    uint8_t Matrix[MaxVertices + 1][MaxVertices + 1];
};

void Load(const Sample& m) {
    run.Model.VertexCount = m.Count;
    for (int i = 1; i <= MaxVertices; ++i) {
        run.Model.VertexX[i] = m.X[i];
        run.Model.VertexY[i] = m.Y[i];
        run.Model.VertexZ[i] = m.Z[i];
    }
    for (int i = 1; i <= 3; ++i) run.Model.PlanePoints[i] = m.Plane[i];
    std::memcpy(run.Model.EdgeMatrix, m.Matrix, sizeof run.Model.EdgeMatrix);
}

Outcome Draw(const Sample& m, void (*steps)()) {
    StartMemoryRun();
    Load(m);
    Outcome p;
    try {
        steps();
    } catch (const RuntimeError& e) {
        p.Code = e.Code;
        p.Site = e.Site;
        p.Step = CurrentStep;
    }
    // A step that failed leaves no section or polygon the run goes on with.
    if (p.Code == 0) {
        p.SectionCount = run.Section.Count;
        p.PolygonCount = run.Picture.Polygon.Count;
        p.Points.assign(run.Section.Points, run.Section.Points + MaxSectionPoints + 1);
        p.Polygon.assign(run.Picture.Polygon.Points,
                         run.Picture.Polygon.Points + MaxSectionPoints + 1);
    }
    p.Frame.assign(Framebuffer(), Framebuffer() + ScreenWidth * ScreenHeight);
    return p;
}

// Coordinates from a small pool, so that vertices share values and planes pass through
// vertices and edges meet the plane in the same point; now and then vertices so far out that
// a cut overflows (205) or a point cannot be placed on the screen (207).
Sample RandomModel(std::mt19937& random, int n) {
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto value = [&] {
        return Real(pick(-4, 12) * 25) / Real(pick(1, 2) * 2 - 1 + pick(0, 1) * 3);
    };
    const bool huge = n % 7 == 6;
    auto far = [&] {
        Real v = value();
        if (huge && pick(0, 2) == 0)
            for (int bits = pick(20, 118); bits > 0; bits -= 30)
                v = v * Real(1 << std::min(bits, 30));
        return v;
    };
    Sample m{};
    m.Count = static_cast<int8_t>(pick(1, MaxVertices));
    for (int i = 1; i <= m.Count; ++i) m.X[i] = far(), m.Y[i] = far(), m.Z[i] = far();
    for (int k = 1; k <= 3; ++k) {
        // Often a vertex itself, so that the plane meets edges at their ends.
        int v = pick(1, m.Count);
        m.Plane[k] = !huge && pick(0, 1) ? ModelPoint{m.X[v], m.Y[v], m.Z[v]}
                                         : ModelPoint{value(), value(), value()};
    }
    // Now and then symmetric through the origin, cut by a plane through it: the section
    // points come in pairs p, -p, which only the signs tell apart.
    if (n % 5 == 4) {
        for (int i = 2; i <= m.Count; i += 2)
            m.X[i] = -m.X[i - 1], m.Y[i] = -m.Y[i - 1], m.Z[i] = -m.Z[i - 1];
        m.Plane[1] = ModelPoint{};
    }
    const int density = pick(1, 10);
    for (int i = 1; i <= m.Count; ++i)
        for (int j = i; j <= m.Count; ++j) {
            uint8_t entry = pick(0, 9) < density ? 1 : 0;
            if (pick(0, 40) == 0) entry = static_cast<uint8_t>(pick(2, 255));
            m.Matrix[i][j] = entry;
            m.Matrix[j][i] = pick(0, 30) == 0 ? 0 : entry; // now and then one-sided
        }
    return m;
}

class SamePicture : public MemorySurface {};

TEST_F(SamePicture, FastPathsGiveThePlainPicture) {
    std::mt19937 random(1409);
    int mismatched = 0, sections = 0, errors = 0;
    PlainRepeats = 0;
    for (int n = 0; n < 400 && mismatched < 3; ++n) {
        Sample m = RandomModel(random, n);
        Outcome fast = Draw(m, [] { DrawModel(run); });
        Outcome plain = Draw(m, PlainPicture);
        bool same = fast.Code == plain.Code && fast.Site == plain.Site &&
                    fast.Step.Kind == plain.Step.Kind && fast.Step.First == plain.Step.First &&
                    fast.Step.Second == plain.Step.Second &&
                    fast.SectionCount == plain.SectionCount &&
                    fast.PolygonCount == plain.PolygonCount && fast.Frame == plain.Frame;
        for (size_t k = 0; same && k < fast.Points.size(); ++k)
            same = Same(fast.Points[k], plain.Points[k]) && Same(fast.Polygon[k], plain.Polygon[k]);
        if (!same) {
            ++mismatched;
            ADD_FAILURE() << "model " << n << ": code " << fast.Code << " against " << plain.Code
                          << ", " << fast.SectionCount << " corners against " << plain.SectionCount;
        }
        sections += fast.Code == 0 && fast.SectionCount >= 3;
        errors += fast.Code != 0;
    }
    // The cases must have reached what they are meant to test.
    EXPECT_GT(sections, 100);
    EXPECT_GT(PlainRepeats, 50);
    EXPECT_GT(errors, 10);
}

} // namespace
