// What a model file written from a problem carries after its matrix, where reading the model
// stops (so any reader of the format ignores it): the vertices' names, the plane points'
// names, and the exact coordinates, which the decimals above only approach:
//
//   names: A B C D A1 B1 C1 D1
//   plane names: M N K          ("-" for a point without a name)
//   exact:                      ("exact: none" when they are not known)
//   0; 0; 0                     (each vertex, then the three plane points)
//   5; 5√3; 0
//   ...
#pragma once

#include <string>

// The lines after the matrix for the model of the run, CR LF ended: the names when every
// vertex has one, the plane points' names when one has, the exact coordinates when the run
// wants exact answers.
std::string ModelTrailerText();

// What a run takes from after a model file's matrix, and why what was there was not taken
// ("" when it was, or when there was nothing).
struct TrailerTake {
    bool Names = false, Exact = false;
    std::string Note;
};

// Reads what follows the matrix in the open model file, when it is a file that can be read to
// its end without waiting (not a terminal or a pipe), and takes back the names into
// VertexNames and PlanePointNames unless takeNames is false, and the exact coordinates into
// ExactVertices and ExactPlanePoints when ExactWanted and takeExact. Exact coordinates that
// do not round to the decimals read are not taken. Returns "", or why what is there was not
// taken (in Russian); text after the matrix that is none of these lines is left alone.
std::string ReadModelTrailer(bool takeNames, bool takeExact);
