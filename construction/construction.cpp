/*
 * Builds the plane section of a solid as a chain of drawing steps, each with its reason in
 * Russian. The exact section is computed first, and the rules use it as the goal: they look for a
 * side or point of it that follows from points already known. Construct tries the rules in a fixed
 * order and starts again from the first after each success, until each distinct side is drawn. The
 * rules share one Search, whose known points, sides and steps only grow, so an index into the
 * known points stays valid. The finished steps must pass CheckConstruction before they are
 * returned.
 */
#include "construction.h"

#include "section_cut.h"
#include "space.h"

#include <algorithm>
#include <cassert>

namespace {

// A point already given or built; its index in Search::Known is how the rules and DrawnSide refer
// to it.
struct KnownPoint {
    std::string Name;
    SurdPoint At;
};

// Where the plane leaves a face's outline: at a vertex, or inside the edge A–B.
struct ChordEnd {
    SurdPoint At;
    // The solid's vertex at this end, or -1 when the end lies inside an edge; then A and B hold
    // the edge's vertices, the smaller index first. Just one of the two forms is filled.
    int Vertex = -1;
    int A = -1, B = -1;
};

struct DrawnSide {
    int From, To, Face; // known points, the face
};

// Construct fills this by position in braces, so a field added or moved here has to be moved there
// too. Problem is a reference and must outlive the search.
struct Search {
    const ConstructionProblem& Problem;
    ExactPlane Section;
    std::vector<ExactPlane> Planes;
    std::vector<std::vector<ChordEnd>> Chords; // each face: its side's two ends, or none
    // One flag for each face, beside Chords. Faces that share a side along their common edge are
    // set together.
    std::vector<bool> Drawn;
    // Each point here lies in the section plane: the three given ones define it, and later ones
    // are ends of sides or lie on a line through two known points. So two known points in a face's
    // plane give the line in which the section cuts that plane.
    std::vector<KnownPoint> Known;
    // One entry for each distinct side; for a side along an edge, Face is just the one of its two
    // faces it was drawn in.
    std::vector<DrawnSide> Sides;
    std::vector<ConstructionStep> Steps;
    std::vector<std::string> Taken;
    // How many names of each series have been tried, not how many were given out.
    int Traces = 0, Corners = 0;
};

const std::vector<SurdPoint>& VerticesOf(const Search& s) {
    return s.Problem.Vertices;
}

// Points are compared by place, not by name, so a point reached by two constructions stays one
// entry. Callers look here before AddKnown to keep Known free of duplicates.
int FindKnown(const Search& s, const SurdPoint& p) {
    for (size_t k = 0; k < s.Known.size(); ++k)
        if (Same(s.Known[k].At, p)) return int(k);
    return -1;
}

int AddKnown(Search& s, const std::string& name, const SurdPoint& at) {
    s.Known.push_back({name, at});
    return int(s.Known.size()) - 1;
}

// The indexes come in the order the points were found. Only the face's plane is tested, not its
// outline, so trace points outside the face count too, and a point on an edge counts for both
// faces of it.
std::vector<int> KnownIn(const Search& s, int face) {
    std::vector<int> in;
    for (size_t k = 0; k < s.Known.size(); ++k)
        if (Side(s.Planes[size_t(face)], s.Known[k].At) == 0) in.push_back(int(k));
    return in;
}

bool Used(const Search& s, const std::string& name) {
    return std::find(s.Taken.begin(), s.Taken.end(), name) != s.Taken.end();
}

// X, Y, Z, then T1, T2, ... for trace points; P, Q, R, ... for new corners; none in use.
std::string Fresh(Search& s, bool trace) {
    for (;;) {
        // A reference, so that the count is kept in the search. Trace names run X, Y, Z, then k =
        // 3 gives T1; corner names run P to W, then k = 8 gives P1.
        int& k = trace ? s.Traces : s.Corners;
        const std::string name =
            trace ? (k < 3 ? std::string(1, "XYZ"[k]) : "T" + std::to_string(k - 2))
                  : (k < 8 ? std::string(1, "PQRSTUVW"[k]) : "P" + std::to_string(k - 7));
        // Counted on before the test, so a name in use is passed over: with P taken the first
        // corner becomes Q.
        ++k;
        if (!Used(s, name)) {
            s.Taken.push_back(name);
            return name;
        }
    }
}

std::string Pair(const Search& s, int a, int b) {
    return NameText(s.Known[size_t(a)].Name) + NameText(s.Known[size_t(b)].Name);
}

// An edge as books name it: the pyramid's apex S first (SC, not CS), else as given.
std::string VertexPair(const Search& s, int a, int b) {
    if (s.Problem.Names[size_t(b)] == "S") std::swap(a, b);
    return NameText(s.Problem.Names[size_t(a)]) + NameText(s.Problem.Names[size_t(b)]);
}

std::string FaceText(const Search& s, int face) {
    return NameText(FaceName(s.Problem, face));
}

// The ends of the section's side in a face, found by walking its outline once and comparing on
// which side of the section plane the two vertices of each edge lie.
std::vector<ChordEnd> Chord(const Search& s, int face) {
    const std::vector<int>& f = s.Problem.Faces[size_t(face)];
    const std::vector<SurdPoint>& v = VerticesOf(s);
    std::vector<ChordEnd> ends;
    auto add = [&](const ChordEnd& end) {
        for (const ChordEnd& e : ends)
            if (Same(e.At, end.At)) return;
        ends.push_back(end);
    };
    for (size_t k = 0; k < f.size(); ++k) {
        const int a = f[k], b = f[(k + 1) % f.size()];
        const int sa = Side(s.Section, v[size_t(a)]), sb = Side(s.Section, v[size_t(b)]);
        // Only the start of the edge is tested for lying in the plane, since its end is the start
        // of the next one.
        if (sa == 0) add({v[size_t(a)], a, -1, -1});
        // The product is negative only when the vertices lie strictly on opposite sides; a vertex
        // in the plane makes it 0, so it is not found a second time as an inner point.
        if (sa * sb < 0) {
            SurdPoint at;
            // da and db are distances from the plane, both scaled by the normal's length, which
            // cancels in the quotient. With da = 3 and db = -1 the point lies 3 / (3 + 1) = 3/4 of
            // the way from a to b.
            const Surd da = Dot(s.Section.Normal, Minus(v[size_t(a)], s.Section.Origin));
            const Surd db = Dot(s.Section.Normal, Minus(v[size_t(b)], s.Section.Origin));
            at = Along(v[size_t(a)], v[size_t(b)], da / (da - db));
            // Two faces may run along their common edge in opposite directions; sorting the
            // vertices gives both the same A and B.
            add({at, -1, std::min(a, b), std::max(a, b)});
        }
    }
    // A single end means the plane only touches the face at a vertex, and no end that it misses
    // it. Neither has a side to draw, so both give an empty list.
    return ends.size() == 2 ? ends : std::vector<ChordEnd>{};
}

// The ends may come in either order, because each face lists them along its own outline. Two empty
// chords do not count as the same.
bool SameChord(const std::vector<ChordEnd>& a, const std::vector<ChordEnd>& b) {
    return a.size() == 2 && b.size() == 2 &&
           ((Same(a[0].At, b[0].At) && Same(a[1].At, b[1].At)) ||
            (Same(a[0].At, b[1].At) && Same(a[1].At, b[0].At)));
}

// Both points must already be known and be the ends of the face's side; nothing here checks it.
// Adds the step and the side together, so that the count of sides keeps up with the drawing.
void DrawSide(Search& s, int from, int to, int face) {
    ConstructionStep step;
    step.Kind = ConstructSide;
    step.Face = FaceName(s.Problem, face);
    step.A = s.Known[size_t(from)].Name;
    step.B = s.Known[size_t(to)].Name;
    step.Text = "Точки " + NameText(step.A) + " и " + NameText(step.B) + " лежат в грани " +
                FaceText(s, face) + " — проводим " + Pair(s, from, to) + ".";
    s.Steps.push_back(step);
    s.Sides.push_back({from, to, face});
    // A side along an edge lies in both faces of the edge: drawn once for both.
    for (size_t g = 0; g < s.Chords.size(); ++g)
        if (SameChord(s.Chords[g], s.Chords[size_t(face)])) s.Drawn[g] = true;
}

// Two known points at both ends of a face's side: the side.
bool DirectSide(Search& s) {
    // Like the other rules, stops after its first success and returns true, so that the next round
    // begins again with the simplest rule and what was just found is used at once.
    for (size_t f = 0; f < s.Chords.size(); ++f) {
        if (s.Chords[f].empty() || s.Drawn[f]) continue;
        const int a = FindKnown(s, s.Chords[f][0].At), b = FindKnown(s, s.Chords[f][1].At);
        if (a < 0 || b < 0) continue;
        DrawSide(s, a, b, int(f));
        return true;
    }
    return false;
}

// The edge of face through vertex whose line is not the line ab.
std::pair<int, int> EdgeThrough(const Search& s, int face, int vertex, const SurdPoint& a,
                                const SurdPoint& b) {
    const std::vector<int>& f = s.Problem.Faces[size_t(face)];
    const std::vector<SurdPoint>& v = VerticesOf(s);
    // vertex must belong to the face, or the search ends past the outline and the neighbours are
    // wrong.
    const size_t at = size_t(std::find(f.begin(), f.end(), vertex) - f.begin());
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping when the vertex
    // comes first in the outline.
    const int before = f[(at + f.size() - 1) % f.size()], after = f[(at + 1) % f.size()];
    // Two lines fix a point only when they differ. If the line ab runs along the edge before the
    // vertex, the edge after it is taken, since two edges meeting at a corner do not share a line.
    const bool alongBefore = Collinear(v[size_t(before)], v[size_t(vertex)], a) &&
                             Collinear(v[size_t(before)], v[size_t(vertex)], b);
    return alongBefore ? std::pair{vertex, after} : std::pair{before, vertex};
}

// A point step where the line of known u, v meets the line of vertices c, d in face's plane.
void MarkPoint(Search& s, int u, int v, int c, int d, int face, const std::string& name,
               const SurdPoint& at, bool trace, const std::string& text) {
    ConstructionStep step;
    step.Kind = ConstructPoint;
    step.Face = FaceName(s.Problem, face);
    step.Name = name;
    step.Lines[0][0] = s.Known[size_t(u)].Name;
    step.Lines[0][1] = s.Known[size_t(v)].Name;
    step.Lines[1][0] = s.Problem.Names[size_t(c)];
    step.Lines[1][1] = s.Problem.Names[size_t(d)];
    // Set for every point at first; a caller that has reached a vertex of the solid clears it on
    // the step just added.
    step.New = true;
    step.At = at;
    step.Trace = trace;
    step.Text = text;
    s.Steps.push_back(step);
}

// The line through known u and v in face's plane.
void DrawLine(Search& s, int u, int v, int face) {
    ConstructionStep line;
    line.Kind = ConstructLine;
    line.Face = FaceName(s.Problem, face);
    line.A = s.Known[size_t(u)].Name;
    line.B = s.Known[size_t(v)].Name;
    line.Text = "Точки " + NameText(line.A) + " и " + NameText(line.B) +
                " лежат в плоскости грани " + FaceText(s, face) + " — проводим прямую " +
                Pair(s, u, v) + ".";
    s.Steps.push_back(line);
}

// Two known points in a face's plane: the line through them, where it meets the face's
// edges, and the side between.
bool LineInFace(Search& s) {
    for (size_t f = 0; f < s.Chords.size(); ++f) {
        if (s.Chords[f].empty() || s.Drawn[f]) continue;
        const std::vector<int> in = KnownIn(s, int(f));
        if (in.size() < 2) continue;
        // An end of the side that is already known is preferred for the line, so that the drawn
        // line starts from a point of the solid where there is one.
        int u = in[0];
        for (const ChordEnd& end : s.Chords[f])
            if (FindKnown(s, end.At) >= 0) u = FindKnown(s, end.At);
        // The second point is the first in the list that is not u. Known holds no point twice, so
        // the two always give a line.
        const int v = in[0] != u ? in[0] : in[1];
        DrawLine(s, u, v, int(f));
        int ends[2];
        for (int e = 0; e < 2; ++e) {
            const ChordEnd& end = s.Chords[f][size_t(e)];
            ends[e] = FindKnown(s, end.At);
            if (ends[e] >= 0) continue;
            // Taken anew for each end: AddKnown below may move the storage of Known, which would
            // leave references from the round before dangling.
            const SurdPoint &a = s.Known[size_t(u)].At, &b = s.Known[size_t(v)].At;
            if (end.Vertex >= 0) {
                const auto [c, d] = EdgeThrough(s, int(f), end.Vertex, a, b);
                const std::string& name = s.Problem.Names[size_t(end.Vertex)];
                MarkPoint(s, u, v, c, d, int(f), name, end.At, false,
                          "Прямые " + Pair(s, u, v) + " и " + VertexPair(s, c, d) +
                              " пересекаются в вершине " + NameText(name) + ".");
                // The vertex was there from the start with its own name, so it is reached, not
                // created. This has to follow MarkPoint directly, as it changes the last step.
                s.Steps.back().New = false;
                ends[e] = AddKnown(s, name, end.At);
            } else {
                const std::string name = Fresh(s, false);
                MarkPoint(s, u, v, end.A, end.B, int(f), name, end.At, false,
                          "Прямая " + Pair(s, u, v) + " пересекает ребро " +
                              VertexPair(s, end.A, end.B) + " в точке " + NameText(name) + ".");
                ends[e] = AddKnown(s, name, end.At);
            }
        }
        // By now both ends are known, either found before or added in the loop.
        DrawSide(s, ends[0], ends[1], int(f));
        return true;
    }
    return false;
}

// Two known points in the plane of a face the plane only touches, at a vertex not yet known:
// the line through them, which passes through that vertex.
bool VertexOnLine(Search& s) {
    const std::vector<SurdPoint>& vx = VerticesOf(s);
    for (size_t f = 0; f < s.Chords.size(); ++f) {
        if (!s.Chords[f].empty()) continue;
        const std::vector<int> in = KnownIn(s, int(f));
        if (in.size() < 2) continue;
        for (int vertex : s.Problem.Faces[f]) {
            // The vertex lies in both planes, the face's and the section's, and so on the line in
            // which they meet, which is the line through the two known points.
            if (Side(s.Section, vx[size_t(vertex)]) != 0 || FindKnown(s, vx[size_t(vertex)]) >= 0)
                continue;
            const int u = in[0], v = in[1];
            DrawLine(s, u, v, int(f));
            const auto [c, d] =
                EdgeThrough(s, int(f), vertex, s.Known[size_t(u)].At, s.Known[size_t(v)].At);
            const std::string& name = s.Problem.Names[size_t(vertex)];
            MarkPoint(s, u, v, c, d, int(f), name, vx[size_t(vertex)], false,
                      "Прямая " + Pair(s, u, v) + " проходит через вершину " + NameText(name) +
                          ".");
            s.Steps.back().New = false;
            AddKnown(s, name, vx[size_t(vertex)]);
            return true;
        }
    }
    return false;
}

bool Parallel(const SurdPoint& a, const SurdPoint& b) {
    return IsZero(Cross(a, b));
}

// One known point at an end of a face's side and a drawn side parallel to the face's plane,
// by parallel faces or by an edge of the face: the side through it parallel to the drawn one.
bool ParallelSide(Search& s) {
    const std::vector<SurdPoint>& vx = VerticesOf(s);
    for (size_t g = 0; g < s.Chords.size(); ++g) {
        if (s.Chords[g].empty() || s.Drawn[g]) continue;
        const std::vector<int> in = KnownIn(s, int(g));
        // With two or more known points in the plane LineInFace would have drawn the side already,
        // as it is tried earlier.
        if (in.size() != 1) continue;
        const std::vector<ChordEnd>& chord = s.Chords[g];
        // Which end of the side the known point is. A point in the face's plane that is neither
        // end, such as a trace point, gives -1, and the face is left to other rules.
        const int at = Same(chord[0].At, s.Known[size_t(in[0])].At)   ? 0
                       : Same(chord[1].At, s.Known[size_t(in[0])].At) ? 1
                                                                      : -1;
        if (at < 0) continue;
        const ChordEnd& other = chord[size_t(1 - at)];
        const std::vector<int>& face = s.Problem.Faces[g];
        for (const DrawnSide& side : s.Sides) {
            const SurdPoint dir = Minus(s.Known[size_t(side.To)].At, s.Known[size_t(side.From)].At);
            // Parallel faces are cut by the section in parallel lines. Their reason is preferred:
            // the search for an edge below does not run when it holds.
            const bool faces = Parallel(s.Planes[size_t(side.Face)].Normal, s.Planes[g].Normal);
            int edge = -1;
            // A drawn side parallel to an edge of this face is parallel to the face's plane, so
            // the section cuts that plane in a line parallel to the side. edge is the index of the
            // edge's first vertex in the outline.
            for (size_t k = 0; k < face.size() && !faces && edge < 0; ++k)
                if (Parallel(dir,
                             Minus(vx[size_t(face[(k + 1) % face.size()])], vx[size_t(face[k])])))
                    edge = int(k);
            if (!faces && edge < 0) continue;
            ConstructionStep step;
            step.Kind = ConstructParallel;
            step.Face = FaceName(s.Problem, int(g));
            step.A = s.Known[size_t(in[0])].Name;
            step.ParallelTo[0] = s.Known[size_t(side.From)].Name;
            step.ParallelTo[1] = s.Known[size_t(side.To)].Name;
            // A side that ends at a vertex of the solid takes that vertex's name; only an end
            // inside an edge is a new point and uses up a fresh letter.
            step.New = other.Vertex < 0;
            step.B = step.New ? Fresh(s, false) : s.Problem.Names[size_t(other.Vertex)];
            step.At = other.At;
            const std::string drawn = Pair(s, side.From, side.To);
            const std::string reach = step.New ? "ребра " + VertexPair(s, other.A, other.B) +
                                                     " в точке " + NameText(step.B)
                                               : "вершины " + NameText(step.B);
            const std::string through = "через " + NameText(step.A) + " проводим прямую, " +
                                        "параллельную " + drawn + ", до " + reach + ".";
            if (faces) {
                step.Text = "Грани " + FaceText(s, side.Face) + " и " + FaceText(s, int(g)) +
                            " параллельны, поэтому секущая плоскость пересекает их по "
                            "параллельным прямым: " +
                            through;
            } else {
                const int c = face[size_t(edge)], d = face[(size_t(edge) + 1) % face.size()];
                step.Text = "Прямая " + drawn + " параллельна ребру " + VertexPair(s, c, d) +
                            ", значит, и плоскости грани " + FaceText(s, int(g)) +
                            "; секущая плоскость пересекает эту грань по прямой, параллельной " +
                            drawn + ": " + through;
            }
            s.Steps.push_back(step);
            const int to = AddKnown(s, step.B, other.At);
            // This one step stands for both the point and the side, so DrawSide is not called and
            // its bookkeeping is repeated here. side refers into Sides and may dangle after this
            // push, so nothing may read it between here and the return.
            s.Sides.push_back({in[0], to, int(g)});
            for (size_t h = 0; h < s.Chords.size(); ++h)
                if (SameChord(s.Chords[h], chord)) s.Drawn[h] = true;
            return true;
        }
    }
    return false;
}

// The other face of the edge c–d of face f.
int Neighbour(const Search& s, int f, int c, int d) {
    for (size_t g = 0; g < s.Problem.Faces.size(); ++g) {
        const std::vector<int>& face = s.Problem.Faces[g];
        if (int(g) != f && std::count(face.begin(), face.end(), c) &&
            std::count(face.begin(), face.end(), d))
            return int(g);
    }
    return -1;
}

// A face the plane touches at a vertex not yet known.
bool Wanted(const Search& s, int face) {
    if (!s.Chords[size_t(face)].empty()) return true;
    for (int vertex : s.Problem.Faces[size_t(face)]) {
        const SurdPoint& at = VerticesOf(s)[size_t(vertex)];
        if (Side(s.Section, at) == 0 && FindKnown(s, at) < 0) return true;
    }
    return false;
}

// A known line of the section in a face's plane met with the line of an edge of that face,
// where the neighbouring face across the edge has its side still to draw: a trace point in
// the neighbour's plane, best one that gives it its second known point.
bool TracePoint(Search& s) {
    const std::vector<SurdPoint>& vx = VerticesOf(s);
    int best = 0, bestU = 0, bestV = 0, bestC = 0, bestD = 0, bestF = 0;
    SurdPoint bestAt;
    for (size_t f = 0; f < s.Problem.Faces.size(); ++f) {
        const std::vector<int> in = KnownIn(s, int(f));
        if (in.size() < 2) continue;
        int u = in[0], v = in[1];
        // A side already drawn in this face is preferred to the first two known points, so that
        // the step extends a line the reader can see.
        for (const DrawnSide& side : s.Sides)
            if (side.Face == int(f)) u = side.From, v = side.To;
        const std::vector<int>& face = s.Problem.Faces[f];
        for (size_t k = 0; k < face.size(); ++k) {
            const int c = face[k], d = face[(k + 1) % face.size()];
            const int g = Neighbour(s, int(f), c, d);
            // A point on the line of the edge c–d lies in the planes of both its faces, which is
            // how it carries over to g. A neighbour whose side is drawn needs no more points.
            if (g < 0 || s.Drawn[size_t(g)]) continue;
            const size_t there = KnownIn(s, g).size();
            // Two known points already fix the section's line in that plane, so a third would add
            // nothing.
            if (there >= 2) continue;
            SurdPoint x;
            if (!Meet(s.Known[size_t(u)].At, s.Known[size_t(v)].At, vx[size_t(c)], vx[size_t(d)],
                      x) ||
                FindKnown(s, x) >= 0)
                continue;
            // Best a second point for a face with its side to draw, then a first one, then a
            // face the plane touches at a vertex not yet known; last a face the plane misses,
            // whose plane's line of the section gives traces on the lines of its edges.
            const int score = !s.Chords[size_t(g)].empty() ? (there == 1 ? 4 : 3)
                              : Wanted(s, g)               ? 2
                                                           : 1;
            // On equal scores the first one found stays, so the result depends only on the order
            // of the faces and their edges.
            if (score <= best) continue;
            best = score, bestU = u, bestV = v, bestC = c, bestD = d, bestF = int(f), bestAt = x;
        }
    }
    if (best == 0) return false;
    const std::string name = Fresh(s, true);
    // The trace flag is set only when the point lies outside the solid. One on the solid still
    // takes its name from the X, Y, Z series but is not flagged.
    MarkPoint(s, bestU, bestV, bestC, bestD, bestF, name, bestAt, !InSolid(s.Problem, bestAt),
              "Прямые " + Pair(s, bestU, bestV) + " и " + VertexPair(s, bestC, bestD) +
                  " лежат в плоскости грани " + FaceText(s, bestF) + "; они пересекаются в точке " +
                  NameText(name) + ".");
    AddKnown(s, name, bestAt);
    return true;
}

// Indexed by the number of corners; the first three are blank because a polygon has at least
// three.
const char* const PolygonNames[] = {"",
                                    "",
                                    "",
                                    "треугольник",
                                    "четырёхугольник",
                                    "пятиугольник",
                                    "шестиугольник",
                                    "семиугольник",
                                    "восьмиугольник",
                                    "девятиугольник",
                                    "десятиугольник"};

// The reason goes to the caller with an empty list of steps: a construction begun but not finished
// is not handed out.
Construction NotFound(const std::string& why) {
    return {false, why, {}};
}

} // namespace

Construction Construct(const ConstructionProblem& problem) {
    assert(problem.Vertices.size() <= size_t(MaxVertices) && problem.Faces.size() >= 4);
    // The names of the solid's vertices are copied in as the first names in use, so that no built
    // point can get one of them.
    Search s{problem,
             PlaneOfPoints(problem.Plane[0], problem.Plane[1], problem.Plane[2]),
             {},
             {},
             {},
             {},
             {},
             {},
             problem.Names,
             0,
             0};
    const ExactCut cut = ProblemSection(problem);
    if (cut.Kind != CutPolygon) return NotFound("сечение — не многоугольник");
    for (size_t f = 0; f < problem.Faces.size(); ++f) {
        s.Planes.push_back(FacePlane(problem, int(f)));
        bool all = true;
        for (int v : problem.Faces[f])
            all = all && Side(s.Section, problem.Vertices[size_t(v)]) == 0;
        // When a whole face lies in the section plane, the section is that face itself and there
        // is nothing to construct.
        if (all)
            return NotFound("плоскость сечения — плоскость грани " + FaceName(problem, int(f)));
    }
    // The chords need the section plane only, but the rules need planes, chords and flags of all
    // faces, so these are complete before the first round.
    for (size_t f = 0; f < problem.Faces.size(); ++f) s.Chords.push_back(Chord(s, int(f)));
    s.Drawn.assign(problem.Faces.size(), false);
    for (const std::string& name : problem.Taken) s.Taken.push_back(name);
    for (int k = 0; k < 3; ++k) {
        const std::string& name = problem.PlaneNames[k];
        if (name.empty()) return NotFound("у точки плоскости нет имени");
        bool onFace = false;
        for (const ExactPlane& plane : s.Planes)
            onFace = onFace || Side(plane, problem.Plane[k]) == 0;
        // Both tests are needed: a point in a face's plane may lie beyond the face, and a point
        // within the solid may lie in its interior, where no face can hold a line through it.
        if (!onFace || !InSolid(problem, problem.Plane[k]))
            return NotFound("точка " + NameText(name) + " не на поверхности тела");
        s.Taken.push_back(name);
        // A given point that repeats an earlier one adds no second entry; the first name stays
        // with the place, and the other is only kept from being used again.
        if (FindKnown(s, problem.Plane[k]) < 0) AddKnown(s, name, problem.Plane[k]);
    }
    // Counts each distinct side once, to match Sides. A cube cut through two opposite upright
    // edges has chords in six faces, but each of the two edges is shared by two of them, so only
    // four sides are to be drawn.
    size_t chords = 0;
    for (size_t f = 0; f < s.Chords.size(); ++f) {
        bool first = !s.Chords[f].empty();
        for (size_t g = 0; g < f && first; ++g) first = !SameChord(s.Chords[g], s.Chords[f]);
        chords += first;
    }
    // Each round draws a side or builds a point; a trace point is never built twice.
    for (int round = 0; s.Sides.size() < chords; ++round) {
        // The order of the calls is the order of preference, and the first that succeeds ends the
        // round. Trace points may be added without bringing a side nearer, so the rounds are
        // limited: for a cube's 6 faces the search gives up once round passes 48.
        if (round > 8 * int(problem.Faces.size()) ||
            !(DirectSide(s) || LineInFace(s) || VertexOnLine(s) || ParallelSide(s) ||
              TracePoint(s)))
            return NotFound("методом следов из этих точек сечение не построить");
    }
    ConstructionStep closed;
    closed.Kind = ConstructClosed;
    std::vector<std::string> corners;
    for (const ExactCorner& corner : cut.Corners) {
        // The corners come from the exact section, in its order around the polygon; each has to be
        // among the points built, whose names then spell the section.
        const int known = FindKnown(s, corner.Point);
        if (known < 0) return NotFound("вершина сечения осталась не построенной");
        corners.push_back(s.Known[size_t(known)].Name);
    }
    // From the first given point when it is a corner, as a student names the section.
    const auto first = std::find(corners.begin(), corners.end(), problem.PlaneNames[0]);
    // Rotating keeps the order around the polygon: P, Q, M, N with M given first becomes M, N, P,
    // Q.
    if (first != corners.end()) std::rotate(corners.begin(), first, corners.end());
    closed.Corners = corners;
    const size_t n = corners.size();
    std::string letters;
    for (const std::string& name : corners) letters += NameText(name);
    // The table ends at ten corners; 12 gives "12-угольник", from a temporary string that lives
    // until the end of this statement, long enough to be copied.
    closed.Text = std::string("Сечение — ") +
                  (n < std::size(PolygonNames) ? PolygonNames[n]
                                               : (std::to_string(n) + "-угольник").c_str()) +
                  " " + letters + ".";
    s.Steps.push_back(closed);
    // The whole list of steps is checked, the closing one included, and any fault it reports
    // replaces the construction.
    const std::string fault = CheckConstruction(problem, s.Steps);
    if (!fault.empty()) return NotFound(fault);
    return {true, "", s.Steps};
}

// Turns the digits of a name into subscripts: the 1 of "T1" becomes the bytes E2 82 81. Other
// bytes pass unchanged, and as no byte of a longer UTF-8 character is an ASCII digit, letters
// beyond ASCII stay whole.
std::string NameText(const std::string& name) {
    std::string text;
    for (char c : name) {
        if (c >= '0' && c <= '9') {
            // U+2080 ... U+2089: E2 82 80 ... E2 82 89.
            text += "\xE2\x82";
            text += char(0x80 + (c - '0'));
        } else {
            text += c;
        }
    }
    return text;
}
