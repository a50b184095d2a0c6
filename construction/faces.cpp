#include "faces.h"

FaceList SolidFaces(const SolidShape& solid) {
    FaceList faces;
    const int n = solid.Sides;
    std::vector<int> base;
    for (int k = 0; k < n; ++k) base.push_back(k);
    switch (solid.Kind) {
    case SolidCube:
    case SolidBox:
    case SolidPrism: {
        std::vector<int> top;
        for (int k = 0; k < n; ++k) top.push_back(n + k);
        faces.push_back(base);
        faces.push_back(top);
        // AA1B1B, BB1C1C, ..., and the last one AA1D1D rather than DD1A1A, as books name it.
        for (int k = 0; k + 1 < n; ++k) faces.push_back({k, n + k, n + k + 1, k + 1});
        faces.push_back({0, n, 2 * n - 1, n - 1});
        break;
    }
    case SolidPyramid:
        faces.push_back(base);
        // SAB, SBC, ..., and the last one SAD rather than SDA, as books name it.
        for (int k = 0; k + 1 < n; ++k) faces.push_back({n, k, k + 1});
        faces.push_back({n, 0, n - 1});
        break;
    case SolidTetrahedron:
        faces = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}};
        break;
    case SolidOctahedron:
        for (int apex : {4, 5})
            for (int k = 0; k < 4; ++k) {
                const int next = (k + 1) % 4;
                faces.push_back(k < next ? std::vector<int>{k, next, apex}
                                         : std::vector<int>{next, k, apex});
            }
        break;
    }
    return faces;
}
