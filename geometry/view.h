// The views beside the standard projection: a parallel projection with one scale on all three
// axes, fitted into the screen with a margin and centred.
#pragma once

#include "real.h"
#include "screen.h"

enum ViewKind : uint8_t {
    ViewStandard,  // ComputeScale and ProjectPoint as they are
    ViewCabinet,   // x right, y up, z receding at 45 degrees up and right at half length
    ViewIsometric, // orthographic, the three axes at equal length
    ViewDimetric,  // orthographic, x at 7°10' and z at 41°25' to the horizontal, z at half length
    ViewAngles,    // orthographic from ViewAzimuth and ViewElevation
};

// Set before ComputeScale; ViewStandard at the start of a run.
extern ViewKind CurrentView;
// Degrees, for ViewAngles; the elevation within -90 ... 90.
extern double ViewAzimuth, ViewElevation;
// The fitted scale times this; 1 at the start of a run.
extern double ViewZoom;

// Reads CurrentView, ViewAzimuth, ViewElevation, ViewZoom and the vertices; writes the
// view's axes, its direction towards the viewer and its fit. Raises 205.
void ComputeView();
// The screen point of a model point in the view ComputeView set. Raises 205, and 207 at
// SiteProjectX, then SiteProjectY.
ScreenPoint ProjectInView(Real x, Real y, Real z);
// The direction towards the viewer: a face whose outward normal has a positive dot product
// with it turns towards the viewer.
extern Real ViewEye[3];
// The standard projection is parallel too: reads ScaleX and ScaleY and writes ViewEye for
// it. Never raises: worked in doubles, only its direction matters.
void SetStandardEye();

// "cabinet", "isometric", "dimetric", "standard" or "AZ,EL" in degrees (decimal, with an
// optional sign and point, at most 32 characters; the elevation within -90 ... 90, judged on
// its digits). The azimuth comes back less its whole turns, taken off the digits exactly
// (370 is 10, -725.5 is -5.5), so that a long one keeps its angle. False for any other text.
bool ParseView(const char* text, ViewKind& kind, double& azimuth, double& elevation);

// Writes CurrentView, the angles, the zoom and the fit back to their state at the start of a
// run (part of ResetGeometry).
void ResetView();
