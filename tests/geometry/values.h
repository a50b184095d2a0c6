// The values the geometry tests work on, one set for the test program, new for each case.
#pragma once

#include "geometry.h"
#include "model.h"

inline Model model;
inline View view;
inline Projection projection;
inline Plane plane;
inline Section section;
inline WalkTrace trace;

inline void NewValues() {
    model = Model();
    view = View();
    projection = Projection();
    plane = Plane();
    section = Section();
    trace = WalkTrace();
}
