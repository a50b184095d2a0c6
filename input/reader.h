// Reading the model file: the vertex count, the vertices, the plane points and the matrix,
// in four calls with other work between them, the file only ever read forward.
#pragma once

#include "real.h"

#include <cstdint>
#include <string>

void OpenModelFile(const std::string& path);
void ReadVertexCount();
void ReadVertices();
void ReadPlanePoints();
void ReadEdgeMatrix();
void CloseModelFile();

// The lexical layer on the open model file.
int32_t ReadInteger();
Real ReadReal();
void SkipLine();
