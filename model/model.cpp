/*
 * Clamps a model's vertex count to the slots its tables have.
 */
#include "model.h"

int UsedVertexCount(const Model& model) {
    if (model.VertexCount < 0) return 0;
    return model.VertexCount > MaxVertices ? MaxVertices : model.VertexCount;
}
