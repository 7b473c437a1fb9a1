#include "platform/MeshRenderer.h"
#include "platform/TypeBuilder.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Mat4 MeshRenderer::ShapeMatrix() const {
    return glm::scale(glm::translate(Mat4(1.0f), offset), size);
}

void MeshRenderer::Describe(TypeBuilder<MeshRenderer>& t) {
    t.Field("shape", &MeshRenderer::shape);
    t.Field("size", &MeshRenderer::size);
    t.Field("offset", &MeshRenderer::offset);
    t.Field("material", &MeshRenderer::material);
    t.Limit([](const MeshRenderer& r, DataIssues& issues) {
        if (!(r.size.x >= 0.0f && r.size.y >= 0.0f && r.size.z >= 0.0f))
            issues.Fail("/size", "extents of zero or more metres are expected");
    });
}

}  // namespace Platform
