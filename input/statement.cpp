/*
 * Turns option text describing a solid, vertex names, points and a cutting plane into exact
 * values, or into a fault with a place and a reason. The text is cut into pieces that keep their
 * offset in the whole option, so a fault found deep inside a number still points at it. Points
 * have to be added in order, vertices first and the plane last, because a name is looked up among
 * the points already present and stored as an index. Numbers stay Rational and are rounded only to
 * test that they fit a Real. Whether two lines meet or three points lie on one line is not decided
 * here.
 */
#include "statement.h"

#include "names.h"
#include "solid.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace {

struct SolidForm {
    const char* Name;
    SolidKind Kind;
    // ParseSolid adds one for the side count, so a prism with 2 here takes 3 numbers, while a box
    // with 3 takes exactly 3.
    int Sizes;         // after the side count, for prism and pyramid
    const char* Usage; // what the text should look like
};

// ParseSolid looks the word before the colon up here, and the entry then decides how many numbers
// are read and which usage text a refusal shows. The list of names in ParseSolid's "unknown solid"
// message is written out separately and has to follow this table.
const SolidForm SolidForms[] = {
    {"cube", SolidCube, 1, "cube:A"},
    {"box", SolidBox, 3, "box:AB,AD,AA1"},
    {"prism", SolidPrism, 2, "prism:N,A,H или prism:base=u,v;u,v;u,v;h=H"},
    {"pyramid", SolidPyramid, 2,
     "pyramid:N,A,H, pyramid:N,A,edge=L, pyramid:N,A,H,apex=A или "
     "pyramid:base=u,v;u,v;u,v;h=H;apex=u,v"},
    {"tetrahedron", SolidTetrahedron, 1, "tetrahedron:A"},
    {"octahedron", SolidOctahedron, 1, "octahedron:A"},
};

// ParseSolid reads the side count as a single character, so MaxSides cannot pass 9 without
// changing that test. The refusal texts also spell out 3 and 9.
constexpr int MinSides = 3, MaxSides = 9;

// Takes an index from 0 and stores it counted from 1. The result is always false, so a parser can
// record the fault and leave in one return statement.
bool Fail(TextFault& fault, size_t at, const std::string& why) {
    fault.At = at + 1;
    fault.Why = why;
    return false;
}

// The pieces of text between separators, each with where it starts.
struct Piece {
    std::string Text;
    // Counted from 0 in the string that was split. When that string is itself a piece, the caller
    // adds the outer piece's offset, as Pair does.
    size_t At;
};

// Empty pieces are kept: "4,,5" gives "4", "" and "5", and an empty range gives one empty piece.
// Number can then report a missing number at the very place where it should stand. The caller must
// keep to within the text.
std::vector<Piece> Split(const std::string& text, size_t from, size_t to, char separator) {
    std::vector<Piece> pieces;
    size_t start = from;
    for (size_t i = from; i <= to; ++i) {
        // The loop runs one step past the last character so that the final piece is closed too.
        // The test for the end comes first, so a separator standing at to is not looked at.
        if (i == to || text[i] == separator) {
            pieces.push_back({text.substr(start, i - start), start});
            start = i + 1;
        }
    }
    return pieces;
}

// Pieces separated by runs of blanks, none empty.
std::vector<Piece> Words(const std::string& text) {
    std::vector<Piece> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        // Trailing blanks leave start at the end of the text with nothing after it, and that must
        // not become an empty word.
        if (i > start) words.push_back({text.substr(start, i - start), start});
    }
    return words;
}

// Indexed directly by the ExactTextFault value in Number, so the order has to match that
// enumeration. The empty first entry is a placeholder, as Number looks up a text only after a
// failure.
const char* const NumberFaultText[] = {
    "",
    "не число: нужна десятичная дробь или дробь p/q",
    "знаменатель дроби равен нулю",
    "слишком длинное число (больше 64 знаков)",
    "порядок числа вне -63 ... 63",
    "слишком много цифр: значащих должно быть не больше 38",
    "порядок (показатель минус число цифр после точки) вне -74 ... 38",
};

// An empty piece gets its own message before the number parser sees it. The parser's fault
// position is relative to the piece, so piece.At is added to place it in the whole option; a
// number that is too long is reported at its start instead.
bool Number(const Piece& piece, Rational& value, TextFault& fault) {
    if (piece.Text.empty()) return Fail(fault, piece.At, "не хватает числа");
    size_t where = 0;
    const ExactTextFault why = ParseExactNumber(piece.Text, value, &where);
    if (why != ExactTextOk)
        return Fail(fault, piece.At + (why == ExactTextLength ? 0 : where),
                    "«" + piece.Text + "» — " + NumberFaultText[why]);
    return true;
}

// Within the Real's range, and not so small that it would round to zero.
bool FitsReal(const Rational& value) {
    Real rounded;
    // Zero itself passes. Only a nonzero value that would become zero is refused, along with one
    // too large to round.
    return TryRoundSurd(MakeSurd(value), rounded) && (sign(value) == 0 || rounded != Real(0));
}

// The largest size of a solid. Its coordinates are then at most 2.92E11 (a base of nine sides
// across), and a plane through three points of the solid and its value at a vertex add up at
// most twelve products of three coordinates: 3E35, far below the largest Real, 1.7E38, so no
// run on the solid's own points overflows. 3E12 does, through a prism of eight sides.
const char* const MaxSizeText = "1E11";
// The same number as MaxSizeText, which the refusals print, so the two must change together.
const Rational MaxSize(100000000000LL);

// The bounds are above zero and up to MaxSize inclusive. The value is written before it is
// checked, so after a false result it may hold a refused number.
bool PositiveSize(const Piece& piece, Rational& value, TextFault& fault) {
    if (!Number(piece, value, fault)) return false;
    if (sign(value) <= 0) return Fail(fault, piece.At, "размер должен быть больше нуля");
    if (value > MaxSize)
        return Fail(fault, piece.At,
                    "«" + piece.Text + "» — размер больше " + MaxSizeText +
                        ": плоскость через точки тела вышла бы за диапазон чисел программы");
    // A size so small that an eighth of it rounds to zero.
    if (!FitsReal(value / 8)) return Fail(fault, piece.At, "размер вне диапазона чисел программы");
    return true;
}

// The index is into Points and counts from 0, unlike GivenPoint::Vertex, which counts from 1.
// Nameless plane points have an empty name, and callers look up only names that NameLength has
// accepted, so those points are never found this way.
int FindPoint(const Statement& statement, const std::string& name) {
    for (size_t i = 0; i < statement.Points.size(); ++i)
        if (statement.Points[i].Name == name) return int(i);
    return -1;
}

// Names written together ("AB1C1"), each a point given earlier; count of them. what says what
// is wanted, as a sentence of the refusal ("нужна одна точка").
bool NamedPoints(const std::string& text, size_t from, size_t to, const Statement& statement,
                 int count, int* found, TextFault& fault, const char* what,
                 size_t* starts = nullptr) {
    size_t at = from;
    for (int k = 0; k < count; ++k) {
        // Stored before the name is checked, so that ParsePlane can later point at the second
        // mention of a repeated name.
        if (starts != nullptr) starts[k] = at;
        // A name takes every digit after its letter, so "AB1C1" falls into A, B1 and C1 with no
        // separators. NameLength sees the whole text and not the range, which is why the next test
        // also compares the end of the name with to.
        const size_t length = at < to ? NameLength(text, at) : 0;
        if (length == 0 || at + length > to) {
            if (at >= to) return Fail(fault, at, std::string("не хватает имени: ") + what);
            return Fail(fault, at, "«" + text.substr(at, to - at) + "» — не имя точки");
        }
        const std::string name = text.substr(at, length);
        found[k] = FindPoint(statement, name);
        if (found[k] < 0) return Fail(fault, at, "нет точки с именем «" + name + "»");
        at += length;
    }
    if (at < to)
        return Fail(fault, at, std::string("лишнее «") + text.substr(at, to - at) + "»: " + what);
    return true;
}

// Names written together, each a point given earlier and each once: least ... most of them,
// usage saying what is wanted.
bool NamesTogether(const std::string& text, size_t from, size_t to, const Statement& statement,
                   std::vector<int>& found, TextFault& fault, size_t least = 2,
                   size_t most = SIZE_MAX,
                   const char* usage = "две точки или больше: mid:AC, "
                                       "mid:ABCD") {
    // The caller's list may hold indices from an earlier use; the duplicate and count tests below
    // must see only this text's names.
    found.clear();
    for (size_t at = from; at < to;) {
        const size_t length = NameLength(text, at);
        if (length == 0 || at + length > to)
            return Fail(fault, at, "«" + text.substr(at, to - at) + "» — не имя точки");
        const std::string name = text.substr(at, length);
        const int point = FindPoint(statement, name);
        if (point < 0) return Fail(fault, at, "нет точки с именем «" + name + "»");
        if (std::find(found.begin(), found.end(), point) != found.end())
            return Fail(fault, at, "точка «" + name + "» названа дважды");
        // Tested before the push, so the list never exceeds most, and the fault points at the
        // first name too many. A repeated name is refused earlier, as a repeat.
        if (found.size() == most)
            return Fail(fault, at,
                        std::string("лишнее «") + text.substr(at, to - at) + "»: нужно " + usage);
        found.push_back(point);
        at += length;
    }
    if (found.size() < least) return Fail(fault, to, std::string("нужно ") + usage);
    return true;
}

// from ... to without the blanks at either end.
void Trim(const std::string& text, size_t& from, size_t& to) {
    while (from < to && text[from] == ' ') ++from;
    while (to > from && text[to - 1] == ' ') --to;
}

// "M||A1BD", "MN ⊥ SCD": true when text has a sign of the way; the plane's way and points.
bool ParseWay(const std::string& text, Statement& statement, bool& found, TextFault& fault) {
    // Signs are tried in table order and the first one present in the text is used, wherever it
    // stands. Two spellings of one way share a PlaneWay.
    static const struct {
        const char* Sign;
        PlaneWay Way;
    } Signs[] = {{"||", PlaneParallel},
                 {"∥", PlaneParallel},
                 {"perp", PlanePerpendicular},
                 {"⊥", PlanePerpendicular}};
    // Separate from the return value: true with found still false means that the text has no sign,
    // and ParsePlane goes on to read it as three points.
    found = false;
    for (const auto& sign : Signs) {
        const size_t at = text.find(sign.Sign);
        if (at == std::string::npos) continue;
        found = true;
        // strlen counts bytes, which matters because ∥ and ⊥ take three bytes each in UTF-8. For
        // "M||A1BD" the sign is at 1, so the left range is 0 to 1 and the right one 3 to 7, giving
        // M before the sign and A1, B, D after it.
        size_t from = 0, to = at, alongFrom = at + std::strlen(sign.Sign), alongTo = text.size();
        Trim(text, from, to);
        Trim(text, alongFrom, alongTo);
        statement.Way = sign.Way;
        return NamesTogether(text, from, to, statement, statement.Through, fault, 1, 2,
                             "до знака точка или прямая: M||A1BD, MN||BD1") &&
               NamesTogether(text, alongFrom, alongTo, statement, statement.Along, fault, 2, 3,
                             "после знака прямая или плоскость: M||A1BD, MN||BD1");
    }
    return true;
}

// Whether corners, in order, make a convex polygon: each side has every other corner strictly
// on one side of it, the same side for all.
bool IsConvex(const std::vector<std::array<Rational, 2>>& corners) {
    // Comparing each side with every other corner, and not just the next one, also rejects a
    // five-pointed star, whose successive turns all go the same way. Both directions of travel are
    // accepted. With fewer than three corners nothing is compared and the result is true, so
    // CornerBase checks the count first.
    const size_t n = corners.size();
    int side = 0;
    for (size_t i = 0; i < n; ++i) {
        const auto &a = corners[i], &b = corners[(i + 1) % n];
        for (size_t k = 0; k < n; ++k) {
            if (k == i || k == (i + 1) % n) continue;
            const auto& c = corners[k];
            // Positive when c is to the left of the line from a to b, and zero when it is on that
            // line. For a = 0,0, b = 4,0 and c = 4,4 it is 4·4 − 0·4 = 16. The arithmetic is
            // exact, so a zero is a true one and no tolerance is needed.
            const Rational cross = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            const int turn = cross > 0 ? 1 : cross < 0 ? -1 : 0;
            if (turn == 0 || (side != 0 && turn != side)) return false;
            side = turn;
        }
    }
    return true;
}

// u,v: two numbers that a Real holds.
bool Pair(const Piece& piece, Rational* pair, TextFault& fault) {
    const std::vector<Piece> parts = Split(piece.Text, 0, piece.Text.size(), ',');
    // With too many numbers the fault is put on the second comma: in "1,2,3" the third part starts
    // at 4, so the place is 3. With too few it is the end of the piece.
    if (parts.size() != 2)
        return Fail(fault, piece.At + (parts.size() > 2 ? parts[2].At - 1 : piece.Text.size()),
                    "нужно два числа u,v");
    for (int k = 0; k < 2; ++k) {
        // The parts' offsets count from the start of this piece, so they are shifted to places in
        // the whole option.
        const Piece number{parts[size_t(k)].Text, piece.At + parts[size_t(k)].At};
        if (!Number(number, pair[k], fault)) return false;
        // Within the sizes' bound, the solid stays within their coordinates.
        if (pair[k] > MaxSize || pair[k] < -MaxSize)
            return Fail(fault, number.At,
                        "«" + number.Text + "» — координата больше " + MaxSizeText +
                            " по модулю: плоскость через точки тела вышла бы за диапазон чисел "
                            "программы");
        if (!FitsReal(pair[k] * 8))
            return Fail(fault, number.At, "координата вне диапазона чисел программы");
    }
    return true;
}

// "0,0;4,0;0,3;h=5" after "base=" at from, and for a pyramid ";apex=u,v".
bool CornerBase(const std::string& text, size_t from, SolidShape& solid, TextFault& fault) {
    // Corners come first, then h= and apex= in either order. The height is required, apex= is
    // optional and for a pyramid only, and neither may be repeated.
    bool hasHeight = false;
    for (const Piece& piece : Split(text, from, text.size(), ';')) {
        if (piece.Text.starts_with("h=")) {
            if (hasHeight) return Fail(fault, piece.At, "высота h= уже была");
            // The 2 is the length of "h=", cut from the text and added to the offset alike. The
            // height goes to Sizes[1], the same slot as for a regular prism or pyramid; Sizes[0]
            // is not set on this path.
            if (!PositiveSize({piece.Text.substr(2), piece.At + 2}, solid.Sizes[1], fault))
                return false;
            hasHeight = true;
        } else if (piece.Text.starts_with("apex=")) {
            if (solid.Kind != SolidPyramid)
                return Fail(fault, piece.At, "apex= — только у пирамиды");
            if (solid.HasApexPoint) return Fail(fault, piece.At, "apex= уже был");
            if (!Pair({piece.Text.substr(5), piece.At + 5}, solid.ApexPoint, fault)) return false;
            solid.HasApexPoint = true;
        } else {
            // Corner order gives the vertices their letters, so a corner after h= or apex= is
            // refused and not quietly added to the base.
            if (hasHeight || solid.HasApexPoint)
                return Fail(fault, piece.At, "вершины основания — до h= и apex=");
            if (solid.Corners.size() == size_t(MaxSides))
                return Fail(fault, piece.At, "у основания больше 9 вершин");
            std::array<Rational, 2> corner;
            if (!Pair(piece, corner.data(), fault)) return false;
            solid.Corners.push_back(corner);
        }
    }
    if (solid.Corners.size() < size_t(MinSides))
        return Fail(fault, from, "у основания меньше 3 вершин: нужно base=u,v;u,v;u,v;...");
    if (!hasHeight) return Fail(fault, text.size(), "нет высоты: нужно ;h=H");
    // The corner count is checked above because IsConvex accepts too short a list. The test of AB
    // that follows can then rely on corners 0 and 1 existing.
    if (!IsConvex(solid.Corners))
        return Fail(fault, from,
                    "основание — не выпуклый многоугольник: вершины нужны по порядку обхода, "
                    "никакие три — не на одной прямой");
    // The book's frame has x along AB.
    if (solid.Corners[1][1] != solid.Corners[0][1] || solid.Corners[1][0] <= solid.Corners[0][0])
        return Fail(fault, from, "AB должно идти вдоль u: у B то же v, что у A, и u больше");
    // Set only once all checks have passed; until then Sides holds its default and not the number
    // of corners read.
    solid.Sides = int(solid.Corners.size());
    return true;
}

bool Coordinates(const std::string& text, size_t from, size_t to, Rational* coords,
                 TextFault& fault) {
    const std::vector<Piece> parts = Split(text, from, to, ',');
    if (parts.size() != 3)
        return Fail(fault, parts.size() > 3 ? parts[3].At - 1 : to, "нужно три координаты x,y,z");
    for (int k = 0; k < 3; ++k) {
        if (!Number(parts[k], coords[k], fault)) return false;
        // As in a model file, a coordinate too small for a Real is 0, one too large an error.
        Real rounded;
        // The rounded value is dropped, since only the range matters here; the coordinates stay
        // exact in coords.
        if (!TryRoundSurd(MakeSurd(coords[k]), rounded))
            return Fail(fault, parts[k].At, "координата вне диапазона чисел программы");
    }
    return true;
}

} // namespace

std::string AsPrinted(const std::string& text) {
    // The Cyrillic capitals U+0410 ... U+042F are D0 90 ... D0 AF in UTF-8.
    static const std::pair<unsigned char, char> LookAlikes[] = {
        {0x90, 'A'}, {0x92, 'B'}, {0xA1, 'C'}, {0x95, 'E'}, {0x9D, 'H'}, {0x9A, 'K'},
        {0x9C, 'M'}, {0x9E, 'O'}, {0xA0, 'P'}, {0xA2, 'T'}, {0xA5, 'X'},
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Gives 0 beyond the end, so a multi-byte character cut short at the end of the text
        // matches nothing and is copied as it is.
        const auto byte = [&](size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
        };
        // ₀ ... ₉ are U+2080 ... U+2089: E2 82 80 ... 89.
        if (byte(0) == 0xE2 && byte(1) == 0x82 && byte(2) >= 0x80 && byte(2) <= 0x89) {
            out += char('0' + (byte(2) - 0x80));
            // The loop's own step skips the third byte. "A₁" is the bytes 41 E2 82 81 and becomes
            // "A1".
            i += 2;
            continue;
        }
        if (byte(0) == 0xD0) {
            const auto* found =
                std::find_if(std::begin(LookAlikes), std::end(LookAlikes),
                             [&](const auto& pair) { return pair.first == byte(1); });
            if (found != std::end(LookAlikes)) {
                out += found->second;
                ++i;
                continue;
            }
        }
        // Other characters pass through byte by byte, which leaves their UTF-8 intact.
        out += text[i];
    }
    return out;
}

// A letter with too many digits gives 0 and not a shortened name, so the surplus digits are never
// taken for the start of something else. Lower-case letters are refused too.
size_t NameLength(const std::string& text, size_t at) {
    if (at >= text.size() || text[at] < 'A' || text[at] > 'Z') return 0;
    size_t end = at + 1;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    return end - at <= size_t(NameSize - 1) ? end - at : 0;
}

bool ParseSolid(const std::string& text, SolidShape& solid, TextFault& fault) {
    const size_t colon = text.find(':');
    // With no colon this is the whole text, so a bare "cube" is still recognised and gets the
    // message about missing sizes, with its usage.
    const std::string word = text.substr(0, colon);
    const SolidForm* form = nullptr;
    for (const SolidForm& candidate : SolidForms)
        if (word == candidate.Name) form = &candidate;
    if (form == nullptr)
        return Fail(fault, 0,
                    "неизвестное тело «" + word +
                        "»: нужно cube, box, prism, pyramid, tetrahedron или octahedron");
    if (colon == std::string::npos)
        return Fail(fault, text.size(), std::string("нет размеров: нужно ") + form->Usage);
    // Clears whatever an earlier parse left, such as corners, ByEdge or the apex, since the code
    // below sets only the fields that the text mentions.
    solid = SolidShape();
    solid.Kind = form->Kind;
    solid.Name = form->Name;
    const bool hasSides = form->Kind == SolidPrism || form->Kind == SolidPyramid;
    // The corner form has its own separators and order, so it leaves here before the text is split
    // at commas. The 6 skips the colon and "base=".
    if (hasSides && text.compare(colon + 1, 5, "base=") == 0)
        return CornerBase(text, colon + 6, solid, fault);
    std::vector<Piece> parts = Split(text, colon + 1, text.size(), ',');
    // An offset of 0 stands for no apex=. A real one lies after the word and the colon, so it can
    // never be 0.
    Piece apex{"", 0};
    if (form->Kind == SolidPyramid && parts.size() == 4 && parts[3].Text.starts_with("apex=")) {
        apex = {parts[3].Text.substr(5), parts[3].At + 5};
        // With the apex removed, three numbers are left, and the count and size checks below serve
        // both forms.
        parts.pop_back();
    }
    if (form->Kind == SolidPyramid && parts.size() == 3 && apex.At == 0 &&
        parts[2].Text.starts_with("edge=")) {
        solid.ByEdge = true;
        // The length takes the height's place in the list and so ends up in Sizes[1], with ByEdge
        // telling the two apart. In "pyramid:4,2,edge=2" the part starts at 12 and the number at
        // 17.
        parts[2] = {parts[2].Text.substr(5), parts[2].At + 5};
    }
    const size_t wanted = size_t(form->Sizes + (hasSides ? 1 : 0));
    if (parts.size() != wanted)
        return Fail(fault, parts.size() > wanted ? parts[wanted].At - 1 : text.size(),
                    "нужно " + std::to_string(wanted) + (wanted == 1 ? " число" : " числа") + ": " +
                        form->Usage);
    size_t first = 0;
    if (hasSides) {
        const std::string& n = parts[0].Text;
        // Exactly one digit is allowed, so "10", "4.0" and "04" are all refused.
        if (n.size() != 1 || n[0] < '0' + MinSides || n[0] > '0' + MaxSides)
            return Fail(fault, parts[0].At, "число сторон основания — целое от 3 до 9");
        solid.Sides = n[0] - '0';
        first = 1;
    } else if (form->Kind == SolidTetrahedron) {
        // The default of 4 suits the cube, the box and the octahedron; SolidNames relies on 3 here
        // to name the vertices A, B, C and D.
        solid.Sides = 3;
    }
    for (size_t k = first; k < parts.size(); ++k)
        if (!PositiveSize(parts[k], solid.Sizes[k - first], fault)) return false;
    if (apex.At != 0) {
        // The last base letter: 4 sides give D. Comparing the apex name with it keeps ApexOver
        // within 0 ... Sides − 1.
        const std::string last(1, char('A' + solid.Sides - 1));
        if (NameLength(apex.Text, 0) != 1 || apex.Text.size() != 1 || apex.Text[0] > last[0])
            return Fail(fault, apex.At,
                        "«" + apex.Text + "» — не вершина основания: нужна одна из A ... " + last);
        solid.ApexOver = apex.Text[0] - 'A';
    }
    if (solid.ByEdge) {
        Surd exact;
        long double near;
        std::string why;
        // Called only to refuse an impossible edge while its place in the text is known; the
        // height itself is not kept. For a square base of side 2 the centre is √2 from a corner,
        // so an edge of 2 gives the height √(4 − 2) = √2, while an edge of 1 reaches no apex.
        if (!HeightByEdge(solid, exact, near, why)) return Fail(fault, parts[2].At, why);
    }
    return true;
}

std::vector<std::string> SolidNames(const SolidShape& solid) {
    std::vector<std::string> names;
    const int base = solid.Sides;
    for (int k = 0; k < base; ++k) names.push_back(std::string(1, char('A' + k)));
    switch (solid.Kind) {
    case SolidCube:
    case SolidBox:
    case SolidPrism:
        for (int k = 0; k < base; ++k) names.push_back(names[size_t(k)] + "1");
        break;
    case SolidPyramid:
        names.push_back("S");
        break;
    case SolidTetrahedron:
        names.push_back("D");
        break;
    case SolidOctahedron:
        names.push_back("E");
        names.push_back("F");
        break;
    }
    return names;
}

bool ParseNames(const std::string& text, std::vector<std::string>& names, TextFault& fault) {
    names.clear();
    for (const Piece& word : Words(text)) {
        // The name has to fill the word: in "A1B" only 2 of 3 characters belong to it, so the word
        // is refused and not split in two.
        if (NameLength(word.Text, 0) != word.Text.size())
            return Fail(fault, word.At,
                        "«" + word.Text +
                            "» — не имя: нужна латинская заглавная буква и, может быть, цифры");
        for (const std::string& earlier : names)
            if (earlier == word.Text)
                return Fail(fault, word.At, "имя «" + word.Text + "» уже было");
        if (names.size() == size_t(MaxVertices))
            return Fail(fault, word.At, "имён больше, чем вершин может быть (20)");
        names.push_back(word.Text);
    }
    if (names.empty()) return Fail(fault, 0, "нет ни одного имени");
    return true;
}

void AddVertexPoints(Statement& statement, const std::vector<std::string>& names) {
    for (size_t i = 0; i < names.size(); ++i) {
        GivenPoint vertex;
        vertex.Name = names[i];
        vertex.Kind = GivenVertex;
        // Vertices count from 1 and Points from 0, so with an empty list beforehand the point at
        // index 0 has Vertex 1.
        vertex.Vertex = int(i) + 1;
        statement.Points.push_back(vertex);
    }
}

size_t FractionDigits(const Rational& value) {
    // The sign is left out, and zero counts as one digit. Lowest terms decide the count, not the
    // typing: 0.25 is 1/4 and has 2 digits.
    size_t digits = IntegerText(abs(numerator(value))).size();
    if (denominator(value) != 1) digits += IntegerText(denominator(value)).size();
    return digits;
}

bool ParsePoint(const std::string& text, Statement& statement, TextFault& fault) {
    if (statement.NamedPoints == MaxNamedPoints)
        return Fail(fault, 0,
                    "точек --point больше " + std::to_string(MaxNamedPoints) +
                        ": столько задача не называет");
    const size_t equals = text.find('=');
    if (equals == std::string::npos) return Fail(fault, 0, "нужно ИМЯ=ТОЧКА, например M=AA1:1:1");
    const size_t length = NameLength(text, 0);
    // The name must reach exactly to the equals sign, so "M =A1" is refused for its blank and
    // "=A1" for having no name.
    if (length == 0 || length != equals)
        return Fail(fault, 0,
                    "«" + text.substr(0, equals) +
                        "» — не имя: нужна латинская заглавная буква и, может быть, цифры");
    GivenPoint point;
    point.Name = text.substr(0, equals);
    point.Text = text;
    if (FindPoint(statement, point.Name) >= 0)
        return Fail(fault, 0, "имя «" + point.Name + "» уже занято");
    const size_t from = equals + 1, to = text.size();
    if (from == to) return Fail(fault, from, "нет точки после «=»");
    const size_t colon = text.find(':', from);
    // Has to come before the test for a colon, or "mid:AC" would be read as a ratio.
    if (text.compare(from, 4, "mid:") == 0) {
        if (!NamesTogether(text, from + 4, to, statement, point.Of, fault)) return false;
        point.Kind = GivenCentroid;
    } else if (text.find('*', from) != std::string::npos) {
        // AC*BD
        const size_t star = text.find('*', from);
        // The first line goes in Of[0] and Of[1], the second in Of[2] and Of[3]. Space for all
        // four is made first because NamedPoints writes through a plain pointer.
        point.Of.resize(4);
        if (!NamedPoints(text, from, star, statement, 2, &point.Of[0], fault,
                         "две точки до «*»: AC*BD") ||
            !NamedPoints(text, star + 1, to, statement, 2, &point.Of[2], fault,
                         "две точки после «*»: AC*BD"))
            return false;
        for (int k = 0; k < 2; ++k)
            if (point.Of[size_t(2 * k)] == point.Of[size_t(2 * k + 1)])
                return Fail(fault, k == 0 ? from : star + 1,
                            "точка названа дважды: прямую задают две разные точки");
        point.Kind = GivenMeet;
    } else if (colon != std::string::npos) {
        // XY:m:n
        int ends[2];
        if (!NamedPoints(text, from, colon, statement, 2, ends, fault, "нужны две точки XY:m:n"))
            return false;
        // In "M=AA1:1:1" the colon found is at 5, so the ends are A and A1 and the ratio parts
        // start at 6 and 8. One of the numbers may be negative: "K=BC:2:-1" puts K on the line
        // beyond C.
        const std::vector<Piece> ratio = Split(text, colon + 1, to, ':');
        if (ratio.size() != 2)
            return Fail(fault, ratio.size() > 2 ? ratio[2].At - 1 : to,
                        "нужно отношение двумя числами: XY:m:n");
        if (!Number(ratio[0], point.M, fault) || !Number(ratio[1], point.N, fault)) return false;
        if (sign(point.M) == 0 && sign(point.N) == 0)
            return Fail(fault, ratio[0].At, "отношение 0:0 не задаёт точку");
        // XM : MY = m : -m would put M at infinity.
        if (point.M + point.N == 0)
            return Fail(fault, ratio[0].At,
                        "при m + n = 0 такой точки на прямой нет: она ушла бы в бесконечность");
        point.Kind = GivenOnSegment;
        point.From = ends[0];
        point.To = ends[1];
    } else if (text.find(',', from) != std::string::npos) {
        if (!Coordinates(text, from, to, point.Coords, fault)) return false;
        point.Kind = GivenCoordinates;
    } else {
        int same;
        if (!NamedPoints(text, from, to, statement, 1, &same, fault, "нужна одна точка"))
            return false;
        point.Kind = GivenAlias;
        point.From = same;
    }
    // Only typed numbers count, so an alias, a centre or a meeting point adds nothing. "1,2,3/4"
    // adds 1 + 1 + 2 = 4 digits.
    size_t digits = 0;
    if (point.Kind == GivenOnSegment) digits = FractionDigits(point.M) + FractionDigits(point.N);
    if (point.Kind == GivenCoordinates)
        for (const Rational& c : point.Coords) digits += FractionDigits(c);
    if (statement.PointDigits + digits > MaxPointDigits)
        return Fail(fault, from,
                    "в числах всех --point вместе больше " + std::to_string(MaxPointDigits) +
                        " цифр (с этой точкой " + std::to_string(statement.PointDigits + digits) +
                        "): точные координаты точек стали бы слишком длинными");
    // The statement is changed only from here on, after every check, so a refused point leaves it
    // as it was. The names were looked up before the push, so a point cannot refer to itself.
    statement.PointDigits += digits;
    ++statement.NamedPoints;
    statement.Points.push_back(point);
    return true;
}

bool ParsePlane(const std::string& text, Statement& statement, TextFault& fault) {
    bool byWay = false;
    // Tried first because a sign settles the form. On success ParseWay has already filled Way,
    // Through and Along, which is why the branch below is empty. The three-point forms leave Way
    // alone and count on its default, PlaneThrough.
    if (!ParseWay(text, statement, byWay, fault)) return false;
    if (byWay) {
    } else if (text.find(',') == std::string::npos) {
        size_t starts[3];
        if (!NamedPoints(text, 0, text.size(), statement, 3, statement.Plane, fault,
                         "нужны три точки, например MNK", starts))
            return false;
        // Each name is compared with the ones before it, so for "MNM" the fault points at the last
        // M.
        for (int k = 1; k < 3; ++k)
            for (int e = 0; e < k; ++e)
                if (statement.Plane[k] == statement.Plane[e])
                    return Fail(fault, starts[k],
                                "точка «" + statement.Points[size_t(statement.Plane[k])].Name +
                                    "» названа дважды: через меньше чем три точки плоскость "
                                    "не провести");
    } else {
        const std::vector<Piece> words = Words(text);
        if (words.size() != 3)
            return Fail(fault, words.size() > 3 ? words[3].At : text.size(),
                        "нужно три точки: \"x,y,z x,y,z x,y,z\"");
        for (int k = 0; k < 3; ++k) {
            GivenPoint point;
            point.Kind = GivenCoordinates;
            const Piece& word = words[size_t(k)];
            // Gets the whole text and a range, not the word alone, so that its faults are already
            // places in the option.
            if (!Coordinates(text, word.At, word.At + word.Text.size(), point.Coords, fault))
                return false;
            for (int e = 0; e < k; ++e) {
                // Plane[e] was set in an earlier pass of the outer loop. The comparison is of
                // exact values, so "1,0,0" and "2/2,0,0" count as the same point.
                const GivenPoint& other = statement.Points[size_t(statement.Plane[e])];
                if (other.Coords[0] == point.Coords[0] && other.Coords[1] == point.Coords[1] &&
                    other.Coords[2] == point.Coords[2])
                    return Fail(fault, word.At,
                                "эта точка уже названа: через меньше чем три точки плоскость "
                                "не провести");
            }
            // The index is taken before the push, so it is the one the new point is about to get.
            statement.Plane[k] = int(statement.Points.size());
            statement.Points.push_back(point);
        }
    }
    // Reached only when one of the forms was read in full, so a refused text does not set
    // HasPlane.
    statement.HasPlane = true;
    statement.PlaneText = text;
    return true;
}
