// A problem as a textbook states it, from the command line: a solid by name (--solid), names
// for a model file's vertices (--names), named points (--point) and the cutting plane
// (--plane). Each parser takes one option's text and either fills its part of Statement or
// says where in the text it went wrong.
#pragma once

#include "surd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Where an option's text went wrong: the character, from 1, and why, in Russian.
struct TextFault {
    size_t At = 0;
    std::string Why;
};

enum SolidKind : uint8_t {
    SolidCube,
    SolidBox,
    SolidPrism,
    SolidPyramid,
    SolidTetrahedron,
    SolidOctahedron,
};

struct SolidShape {
    SolidKind Kind = SolidCube;
    int Sides = 4; // the base's: prism and pyramid, else that of the solid's base
    // As the kind takes them: cube A; box AB, AD, AA1; prism and pyramid A, H; tetrahedron
    // and octahedron A. Positive.
    Rational Sizes[3];
    std::string Name; // "cube", "prism", ...: the word before the colon
    // pyramid:N,A,edge=L: Sizes[1] is the lateral edge L, and the height is worked from it.
    bool ByEdge = false;
    // pyramid:N,A,H,apex=NAME: the apex above base vertex ApexOver (0 for A); -1 for none.
    int ApexOver = -1;
    // prism:base=u,v;...;h=H and pyramid:base=u,v;...;h=H[;apex=u,v]: the base's corners
    // in order, x = u and z = v, Sides of them, and the height in Sizes[1]; a pyramid's apex
    // above ApexPoint when HasApexPoint, else above the mean of the corners.
    std::vector<std::array<Rational, 2>> Corners;
    bool HasApexPoint = false;
    Rational ApexPoint[2];
};

enum GivenKind : uint8_t {
    GivenVertex,      // vertex Vertex of the model
    GivenAlias,       // the point From
    GivenOnSegment,   // on the line From-To, with From-M : M-To = M : N, signed
    GivenCoordinates, // Coords
    GivenCentroid,    // the centre of the points Of (two or more)
    GivenMeet,        // where the lines Of[0]-Of[1] and Of[2]-Of[3] meet
};

// A point the problem names: the model's vertices, then each --point, then the plane's own
// points given by coordinates (no name).
struct GivenPoint {
    std::string Name;
    std::string Text; // the --point argument as given
    GivenKind Kind = GivenVertex;
    int Vertex = 0;
    int From = 0, To = 0; // indices into Statement::Points, always of earlier points
    Rational M, N;
    Rational Coords[3];
    std::vector<int> Of; // indices into Statement::Points, always of earlier points
};

// How --plane gives the plane: through three points, or through a point or a line parallel
// or perpendicular to a line or a plane.
enum PlaneWay : uint8_t {
    PlaneThrough,
    PlaneParallel,
    PlanePerpendicular,
};

struct Statement {
    bool HasSolid = false;
    SolidShape Solid;
    std::string SolidText; // the --solid argument as given
    std::vector<std::string> Names;
    std::string NamesText;
    std::vector<GivenPoint> Points;
    // Of the --point options so far: how many, and the digits of their numbers together.
    int NamedPoints = 0;
    size_t PointDigits = 0;
    bool HasPlane = false;
    int Plane[3] = {}; // indices into Points, for PlaneThrough
    PlaneWay Way = PlaneThrough;
    // For the other ways, indices into Points: a point or a line (1 or 2) before the sign,
    // a line or a plane (2 or 3) after it.
    std::vector<int> Through, Along;
    std::string PlaneText; // the --plane argument as given
};

// text with names typed as a textbook prints them read as names: the subscript digits ₀ ... ₉
// as 0 ... 9 and the Cyrillic capitals that look like Latin ones (А В С Е Н К М О Р Т Х) as
// those letters. Each character replaced is one character, so a place counted in characters
// is the same in both texts.
std::string AsPrinted(const std::string& text);

// The length of the name at text[at]: a Latin capital and up to six digits; 0 if there is
// none there.
size_t NameLength(const std::string& text, size_t at);

// "cube:6", "prism:6,2,5", "pyramid:4,2,edge=2", "pyramid:4,2,3,apex=A",
// "prism:base=0,0;4,0;0,3;h=5", "pyramid:base=0,0;4,0;4,4;0,4;h=3;apex=0,0", ...; the sizes
// decimals or p/q.
bool ParseSolid(const std::string& text, SolidShape& solid, TextFault& fault);
// The names a solid gives its vertices, in vertex order.
std::vector<std::string> SolidNames(const SolidShape& solid);
// "A B C D A1 B1 C1 D1": names separated by blanks, each once.
bool ParseNames(const std::string& text, std::vector<std::string>& names, TextFault& fault);

// Adds the model's vertices, by their names, as the first points of statement. Call once the
// names are known, before any --point.
void AddVertexPoints(Statement& statement, const std::vector<std::string>& names);
// "M=A1", "M=AA1:1:1", "K=BC:2:-1", "M=1,2,3/4", "O=mid:ABCD", "O=AC*BD": appends the
// point; names refer to earlier points. At most MaxNamedPoints of them, their numbers of at
// most MaxPointDigits digits together (FractionDigits): a point's exact coordinates grow with
// the digits of the points it is defined by, so that a long chain of long ratios would take
// time and memory without end.
bool ParsePoint(const std::string& text, Statement& statement, TextFault& fault);
constexpr int MaxNamedPoints = 100;
constexpr size_t MaxPointDigits = 1000;
// A number's digits as a fraction in lowest terms: its numerator's, and its denominator's
// when that is not 1 ("1E-63" is 1/10^63, 65 digits).
size_t FractionDigits(const Rational& value);
// "MNK" (three names of points given earlier, written together) or "x,y,z x,y,z x,y,z":
// sets the plane, appending coordinate points as nameless points. "M||A1BD" (or ∥), "MN||BD1",
// "M perp SC" (or ⊥), "MN perp SCD": through the point or the line, parallel or perpendicular
// to the line or the plane; whether such a plane exists and is one is known only once the
// points' coordinates are.
bool ParsePlane(const std::string& text, Statement& statement, TextFault& fault);
