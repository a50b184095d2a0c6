// The views beside the standard projection: a parallel projection with one scale on all three
// axes, fitted into the screen with a margin and centred.
#pragma once

#include "model.h"
#include "real.h"
#include "screen.h"

enum ViewKind : uint8_t {
    ViewStandard,  // ComputeScale and ProjectPoint as they are
    ViewCabinet,   // x right, y up, z receding at 45 degrees up and right at half length
    ViewIsometric, // orthographic, the three axes at equal length
    ViewDimetric,  // orthographic, x at 7°10' and z at 41°25' to the horizontal, z at half length
    ViewAngles,    // orthographic from ViewAzimuth and ViewElevation
};

// What a picture is to show: the view, and for the standard one the fit.
struct View {
    ViewKind Kind = ViewStandard;
    // Degrees, for ViewAngles; the elevation within -90 ... 90.
    double Azimuth = 0, Elevation = 0;
    // The fitted scale times this.
    double Zoom = 1;
    // The standard layout fitted to the screen (--fit): the same projection, then scaled and
    // moved so that the vertices fill the screen within a margin.
    bool Fit = false;
};

// How model points land on the screen: made from a View and the model's vertices.
struct Projection {
    ViewKind Kind = ViewStandard;
    // Model units per pixel on each axis, for the standard layout.
    Real ScaleX, ScaleY;
    // With Fit, the standard layout's screen u and v are (u - FitMinU) * FitFactor + FitLeft
    // and the same for v, v measured up from the bottom row.
    bool Fit = false;
    Real FitFactor, FitMinU, FitMinV, FitLeft, FitBottom;
    // In the other views, screen u = p . AxisU, v = p . AxisV; then (u - MidU) * Factor + the
    // screen's centre.
    Real AxisU[3], AxisV[3];
    Real Factor, MidU, MidV;
    // The direction towards the viewer: a face whose outward normal has a positive dot
    // product with it turns towards the viewer. Set by the views, and for the standard
    // layout by SetStandardEye.
    Real Eye[3];
};

// For a view other than the standard one: its axes, its direction towards the viewer and its
// fit to the model's vertices, written into projection (the scale stays). Raises 205.
void ComputeView(Projection& projection, const Model& model, const View& view);
// The screen point of a model point in the view ComputeView set. Raises 205, and 207 at
// SiteProjectX, then SiteProjectY.
ScreenPoint ProjectInView(const Projection& projection, Real x, Real y, Real z);
// The standard projection is parallel too: reads the scale and writes the Eye for it. Never
// raises: worked in doubles, only its direction matters.
void SetStandardEye(Projection& projection);

// "cabinet", "isometric", "dimetric", "standard" or "AZ,EL" in degrees (decimal, with an
// optional sign and point, at most 32 characters; the elevation within -90 ... 90, judged on
// its digits). The azimuth comes back less its whole turns, taken off the digits exactly
// (370 is 10, -725.5 is -5.5), so that a long one keeps its angle. False for any other text.
bool ParseView(const char* text, ViewKind& kind, double& azimuth, double& elevation);
