#include "view.h"

#include "fit.h"
#include "geometry.h"
#include "model.h"
#include "runerror.h"
#include "step.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>

ViewKind CurrentView = ViewStandard;
double ViewAzimuth = 0, ViewElevation = 0, ViewZoom = 1;
Real ViewEye[3];

namespace {

// Screen u = p . AxisU, v = p . AxisV; then (u - MidU) * Factor + the screen's centre.
Real AxisU[3], AxisV[3];
Real Factor, MidU, MidV;
// Room left for the names beside the vertices.
constexpr int ViewMargin = 40;

// Every double is a Real but for its range: the view's constants are far inside it.
Real RealOf(double value) {
    if (value == 0) return Real();
    int exponent;
    double fraction = std::frexp(std::fabs(value), &exponent);
    auto significand = static_cast<UInt128>(std::ldexp(fraction, 53));
    Real out;
    TryRoundToReal(value < 0, significand, exponent - 53, out);
    return out;
}

// Sine and cosine of degrees, exact at multiples of 90, where the view's axes turn edge-on.
void SinCos(double degrees, double& s, double& c) {
    double turned = std::fmod(degrees, 360);
    if (turned < 0) turned += 360;
    if (std::fmod(turned, 90) == 0) {
        static const double Sines[] = {0, 1, 0, -1};
        int quarter = static_cast<int>(turned / 90);
        s = Sines[quarter];
        c = Sines[(quarter + 1) % 4];
        return;
    }
    const double radians = turned * std::numbers::pi / 180;
    s = std::sin(radians);
    c = std::cos(radians);
}

// u = p . u[], v = p . v[]. The viewer is on the side of -(u x v): at x right, y up it is
// the side of negative z, where depth recedes from.
void SetAxes(const double u[3], const double v[3]) {
    const double eye[3] = {-(u[1] * v[2] - u[2] * v[1]), -(u[2] * v[0] - u[0] * v[2]),
                           -(u[0] * v[1] - u[1] * v[0])};
    for (int k = 0; k < 3; ++k) {
        AxisU[k] = RealOf(u[k]);
        AxisV[k] = RealOf(v[k]);
        ViewEye[k] = RealOf(eye[k]);
    }
}

// The screen directions of the unit x, y and z: (xu, xv), (0, 1), (zu, zv).
void SetScreenAxes(double xu, double xv, double zu, double zv) {
    const double u[3] = {xu, 0, zu}, v[3] = {xv, 1, zv};
    SetAxes(u, v);
}

// Orthographic from azimuth and elevation: at 0, 0 the viewer looks along z, x to the
// right and y up; a larger azimuth moves the viewer to the right, a larger elevation up.
void SetOrthographic(double azimuth, double elevation) {
    double sa, ca, se, ce;
    SinCos(azimuth, sa, ca);
    SinCos(elevation, se, ce);
    const double u[3] = {ca, 0, sa}, v[3] = {-sa * se, ce, ca * se};
    SetAxes(u, v);
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

void SetAxesOfView() {
    switch (CurrentView) {
    case ViewCabinet: {
        const double k = std::numbers::sqrt2 / 4; // half length at 45 degrees
        SetScreenAxes(1, 0, k, k);
        break;
    }
    case ViewIsometric:
        SetScreenAxes(std::cos(Radians(30)), -0.5, std::cos(Radians(30)), 0.5);
        break;
    case ViewDimetric: {
        const double x = Radians(7 + 10 / 60.0), z = Radians(41 + 25 / 60.0);
        SetScreenAxes(std::cos(x), -std::sin(x), std::cos(z) / 2, std::sin(z) / 2);
        break;
    }
    case ViewAngles:
        SetOrthographic(ViewAzimuth, ViewElevation);
        break;
    case ViewStandard:
        break;
    }
}

void Flatten(Real x, Real y, Real z, Real& u, Real& v) {
    u = x * AxisU[0] + y * AxisU[1] + z * AxisU[2];
    v = x * AxisV[0] + y * AxisV[1] + z * AxisV[2];
}

void FlatVertex(int i, Real& u, Real& v) {
    Flatten(VertexX[i], VertexY[i], VertexZ[i], u, v);
}

// A decimal number of the whole text from start to end, as written: digits with one optional
// point, an optional sign before them; the whole part without its leading zeros.
struct DecimalText {
    bool Negative = false;
    std::string Whole, Fraction;
};

bool ReadDecimal(const char* start, const char* end, DecimalText& out) {
    const char* p = start;
    out = DecimalText();
    if (p < end && (*p == '-' || *p == '+')) out.Negative = *p++ == '-';
    bool point = false;
    for (; p < end; ++p) {
        if (*p == '.' && !point)
            point = true;
        else if (*p >= '0' && *p <= '9')
            (point ? out.Fraction : out.Whole) += *p;
        else
            return false;
    }
    if (out.Whole.empty() && out.Fraction.empty()) return false;
    if (end - start > 32) return false;
    out.Whole.erase(0, out.Whole.find_first_not_of('0'));
    return true;
}

// The nearest double of the decimal less whole turns of 360, taken off exactly: a value
// within -360 ... 360 that a double holds to its last digit.
double TurnedDegrees(const DecimalText& d) {
    int turned = 0;
    for (char digit : d.Whole) turned = (turned * 10 + (digit - '0')) % 360;
    const std::string text = (d.Negative ? "-" : "") + std::to_string(turned) + "." + d.Fraction;
    return std::strtod(text.c_str(), nullptr);
}

// Whether the decimal lies within -90 ... 90, decided on its digits.
bool WithinRightAngle(const DecimalText& d) {
    if (d.Whole.size() > 2) return false;
    const int whole = d.Whole.empty() ? 0 : std::stoi(d.Whole);
    return whole < 90 || (whole == 90 && d.Fraction.find_first_not_of('0') == std::string::npos);
}

} // namespace

void ComputeView() {
    SetAxesOfView();
    const FlatExtent e = VertexExtent(FlatVertex);
    const Real width(ScreenWidth - 2 * ViewMargin), height(ScreenHeight - 2 * ViewMargin);
    const Real factor = FittingFactor(e.MaxU - e.MinU, e.MaxV - e.MinV, width, height);
    Factor = factor * RealOf(ViewZoom);
    MidU = (e.MinU + e.MaxU) / Real(2);
    MidV = (e.MinV + e.MaxV) / Real(2);
    CurrentStep = {};
}

ScreenPoint ProjectInView(Real x, Real y, Real z) {
    Real u, v;
    Flatten(x, y, z, u, v);
    u = (u - MidU) * Factor + Real(ScreenWidth / 2);
    v = (v - MidV) * Factor + Real(ScreenHeight / 2);
    int32_t roundedU = Round(u, SiteProjectX);
    int32_t roundedV = Round(v, SiteProjectY);
    ScreenPoint point;
    point.X = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(roundedU)));
    point.Y =
        static_cast<int16_t>(static_cast<uint16_t>(uint32_t(ScreenHeight) - uint32_t(roundedV)));
    return point;
}

void SetStandardEye() {
    // u = x ScaleX + 2 z and v = y ScaleY + 2 z are constant along (-2 / ScaleX, -2 / ScaleY, 1),
    // and depth recedes: the viewer is on the side of negative z.
    const double sx = ToDouble(ScaleX), sy = ToDouble(ScaleY);
    double eye[3] = {2 * sy, 2 * sx, -sx * sy};
    const double largest =
        std::fmax(std::fabs(eye[0]), std::fmax(std::fabs(eye[1]), std::fabs(eye[2])));
    for (int k = 0; k < 3; ++k)
        ViewEye[k] = largest > 0 && std::isfinite(largest) ? RealOf(eye[k] / largest) : Real();
}

bool ParseView(const char* text, ViewKind& kind, double& azimuth, double& elevation) {
    static const struct {
        const char* Name;
        ViewKind Kind;
    } Names[] = {{"standard", ViewStandard},
                 {"cabinet", ViewCabinet},
                 {"isometric", ViewIsometric},
                 {"dimetric", ViewDimetric}};
    for (const auto& entry : Names) {
        const char* a = text;
        const char* b = entry.Name;
        while (*a != 0 && *a == *b) ++a, ++b;
        if (*a == 0 && *b == 0) {
            kind = entry.Kind;
            return true;
        }
    }
    const char* comma = text;
    while (*comma != 0 && *comma != ',') ++comma;
    if (*comma != ',') return false;
    const char* end = comma + 1;
    while (*end != 0) ++end;
    DecimalText az, el;
    // "30, 20" as a person types it: spaces after the comma are no part of the elevation.
    const char* second = comma + 1;
    while (*second == ' ') ++second;
    if (!ReadDecimal(text, comma, az) || !ReadDecimal(second, end, el)) return false;
    if (!WithinRightAngle(el)) return false;
    kind = ViewAngles;
    azimuth = TurnedDegrees(az);
    elevation = TurnedDegrees(el);
    return true;
}

void ResetView() {
    CurrentView = ViewStandard;
    ViewAzimuth = ViewElevation = 0;
    ViewZoom = 1;
    for (int k = 0; k < 3; ++k) AxisU[k] = AxisV[k] = ViewEye[k] = Real();
    Factor = MidU = MidV = Real();
}
