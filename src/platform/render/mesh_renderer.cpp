#include "platform/render/mesh_renderer.h"

namespace platform {

std::shared_ptr<Material> MeshRenderer::material() {
    if (!ownsInstance_) {
        auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        copy->name = (material_ ? material_->name : std::string("Default")) + " (Instance)";
        material_ = std::move(copy);
        ownsInstance_ = true;
    }
    return material_;
}

void MeshRenderer::setMainTexture(std::shared_ptr<Texture> texture) {
    material()->mainTexture = std::move(texture);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    material_ = std::move(m);
    ownsInstance_ = false;
}

} // namespace platform
