/*
 * Builds the matrix that places a renderer's shape in object space, and registers its authored
 * fields with limits on size and offset.
 */
#include "platform/MeshRenderer.h"

#include "platform/DataLimits.h"
#include "platform/TypeBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Mat4 MeshRenderer::ShapeMatrix() const {
    // The scale acts on a point first, so the offset stays unscaled: with size (1, 2, 1) and
    // offset (0, 1, 0), the point (0, 0.5, 0) lands at (0, 2, 0).
    return glm::scale(glm::translate(Mat4(1.0f), offset), size);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("shape", &MeshRenderer::shape);
    t.Field("size", &MeshRenderer::size);
    t.Field("offset", &MeshRenderer::offset);
    t.Field("material", &MeshRenderer::material);
    t.Limit([](const MeshRenderer& r, DataIssues& issues) {
        using namespace DataLimits;
        if (!Within(r.size, 0.0f, MAX_EXTENT))
            issues.Fail("/size", "extents " + Range(0.0f, MAX_EXTENT, "metres") + " are expected");
        if (!Within(r.offset, -MAX_EXTENT, MAX_EXTENT))
            issues.Fail("/offset", "each axis " + Range(-MAX_EXTENT, MAX_EXTENT, "metres") + " is expected");
    });
}

}  // namespace Platform
