/*
 * Gives a renderer its own material on demand: the first material() after an assignment replaces
 * the shared pointer with a private copy, and the next assignment drops that copy again.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/game_object.h"
#include "platform/world.h"

namespace platform {

std::shared_ptr<Material> MeshRenderer::material() {
    if (!ownsInstance_) {
        // The copy has its own colour, offset and scale but still points to the same Texture
        // object.
        auto copy = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
        copy->name = (material_ ? material_->name : std::string("Default")) + " (Instance)";
        material_ = std::move(copy);
        ownsInstance_ = true;
    }
    return material_;
}

void MeshRenderer::setMainTexture(std::shared_ptr<Texture> texture) {
    if (Trace* t = world().actionTrace())
        t->emit("texture", {{"object", gameObject().name()},
                            {"texture", texture ? nlohmann::json(texture->name) : nlohmann::json()}});
    material()->mainTexture = std::move(texture);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (Trace* t = world().actionTrace())
        t->emit("material", {{"object", gameObject().name()},
                             {"material", m ? nlohmann::json(m->name) : nlohmann::json()}});
    material_ = std::move(m);
    // Reset even when the renderer's own copy is assigned back to it, so the next material()
    // copies once more.
    ownsInstance_ = false;
}

} // namespace platform
