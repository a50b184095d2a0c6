// A problem as a textbook states it, from the command line: a solid by name (--solid), names
// for a model file's vertices (--names), named points (--point) and the cutting plane
// (--plane). Each parser takes one option's text and either fills its part of Statement or
// says where in the text it went wrong.
#pragma once

#include "surd.h"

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
    mpq_class Sizes[3];
    std::string Name; // "cube", "prism", ...: the word before the colon
};

enum GivenKind : uint8_t {
    GivenVertex,      // vertex Vertex of the model
    GivenAlias,       // the point From
    GivenOnSegment,   // on the segment From-To, with From-M : M-To = M : N
    GivenCoordinates, // Coords
};

// A point the problem names: the model's vertices, then each --point, then the plane's own
// points given by coordinates (no name).
struct GivenPoint {
    std::string Name;
    GivenKind Kind = GivenVertex;
    int Vertex = 0;
    int From = 0, To = 0; // indices into Statement::Points, always of earlier points
    mpq_class M, N;
    mpq_class Coords[3];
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
    int Plane[3] = {};     // indices into Points
    std::string PlaneText; // the --plane argument as given
};

// The length of the name at text[at]: a Latin capital and up to six digits; 0 if there is
// none there.
size_t NameLength(const std::string& text, size_t at);

// "cube:6", "prism:6,2,5", ...; the sizes decimals or p/q.
bool ParseSolid(const std::string& text, SolidShape& solid, TextFault& fault);
// The names a solid gives its vertices, in vertex order.
std::vector<std::string> SolidNames(const SolidShape& solid);
// "A B C D A1 B1 C1 D1": names separated by blanks, each once.
bool ParseNames(const std::string& text, std::vector<std::string>& names, TextFault& fault);

// Adds the model's vertices, by their names, as the first points of statement. Call once the
// names are known, before any --point.
void AddVertexPoints(Statement& statement, const std::vector<std::string>& names);
// "M=A1", "M=AA1:1:1", "M=1,2,3/4": appends the point; names refer to earlier points. At
// most MaxNamedPoints of them, their numbers of at most MaxPointDigits digits together
// (FractionDigits): a point's exact coordinates grow with the digits of the points it is
// defined by, so that a long chain of long ratios would take time and memory without end.
bool ParsePoint(const std::string& text, Statement& statement, TextFault& fault);
constexpr int MaxNamedPoints = 100;
constexpr size_t MaxPointDigits = 1000;
// A number's digits as a fraction in lowest terms: its numerator's, and its denominator's
// when that is not 1 ("1E-63" is 1/10^63, 65 digits).
size_t FractionDigits(const mpq_class& value);
// "MNK" (three names of points given earlier, written together) or "x,y,z x,y,z x,y,z":
// sets the plane, appending coordinate points as nameless points.
bool ParsePlane(const std::string& text, Statement& statement, TextFault& fault);
