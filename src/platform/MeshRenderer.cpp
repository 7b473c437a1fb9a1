#include "platform/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

Mat4 MeshRenderer::ShapeMatrix() const {
    return glm::scale(glm::translate(Mat4(1.0f), offset), size);
}

}  // namespace Platform
