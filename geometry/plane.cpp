#include "geometry.h"
#include "model.h"
#include "step.h"

namespace {

// p * q - r * s, the left product first.
Real Minor(Real p, Real q, Real r, Real s) {
    Real pq = p * q;
    Real rs = r * s;
    return pq - rs;
}

} // namespace

Plane PlaneOf(const Model& model) {
    const ModelPoint* points = model.PlanePoints;
    const Real x1 = points[1].X, y1 = points[1].Y, z1 = points[1].Z;
    const Real x2 = points[2].X, y2 = points[2].Y, z2 = points[2].Z;
    const Real x3 = points[3].X, y3 = points[3].Y, z3 = points[3].Z;
    Plane plane;
    // Each sum strictly left to right, each product as (difference) * (coordinate), so
    // that every step is rounded at the same place in every build. The compiler may
    // work the operands of one expression in either order, so each step that can overflow
    // has its own statement: the report then names the step that overflows first.
    Real first, second, third;
    CurrentStep = {ComputingPlane, 1, 0};
    first = (z2 - z3) * y1;
    second = (z3 - z1) * y2;
    first = first + second;
    third = (z1 - z2) * y3;
    plane.A = first + third;
    CurrentStep = {ComputingPlane, 2, 0};
    first = (x2 - x3) * z1;
    second = (x3 - x1) * z2;
    first = first + second;
    third = (x1 - x2) * z3;
    plane.B = first + third;
    CurrentStep = {ComputingPlane, 3, 0};
    first = (y2 - y3) * x1;
    second = (y3 - y1) * x2;
    first = first + second;
    third = (y1 - y2) * x3;
    plane.C = first + third;
    CurrentStep = {ComputingPlane, 4, 0};
    first = Minor(y2, z3, z2, y3) * x1;
    second = Minor(y3, z1, z3, y1) * x2;
    first = first + second;
    third = Minor(y1, z2, z1, y2) * x3;
    plane.D = Real(-1) * (first + third);
    CurrentStep = {};
    return plane;
}
