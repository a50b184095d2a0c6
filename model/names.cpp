#include "names.h"

char VertexNames[MaxVertices + 1][NameSize];
char PlanePointNames[4][NameSize];
std::string ModelName;

void ResetNames() {
    for (auto& name : VertexNames) name[0] = 0;
    for (auto& name : PlanePointNames) name[0] = 0;
    ModelName.clear();
}
