// The screen's size and its points, shared by the drawing calls and the code that computes
// what to draw.
#pragma once

#include <cstdint>

struct PointType {
    int16_t X, Y;
};
using ScreenPoint = PointType;

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
