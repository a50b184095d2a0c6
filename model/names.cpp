#include "names.h"

char VertexNames[MaxVertices + 1][NameSize];
char PlanePointNames[4][NameSize];

void ResetNames() {
    for (auto& name : VertexNames) name[0] = 0;
    for (auto& name : PlanePointNames) name[0] = 0;
}
