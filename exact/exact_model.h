// The exact values of the model of the run, beside its Real tables: whoever fills VertexX ...
// and PlanePoints fills these too (the model file's reader keeps each number's decimal; a solid
// built by name its coordinates in Q(√2, √3)), or leaves ExactKnown false, and then the
// section is the walk's and no exact answer is given.
#pragma once

#include "model.h"
#include "surd.h"

struct SurdPoint {
    Surd X, Y, Z;
};

// Set once from the command line, before the first model: the exact answers (radicals, the
// corners on their edges) are to be given.
extern bool ExactWanted;
// ExactVertices 1 ... VertexCount and ExactPlanePoints 1 ... 3 are the model's exact values,
// the Real tables their roundings.
extern bool ExactKnown;
extern SurdPoint ExactVertices[MaxVertices + 1];
extern SurdPoint ExactPlanePoints[4];

// Clears the tables and ExactKnown (ExactWanted stays), as at the start of each model.
void ResetExactModel();
