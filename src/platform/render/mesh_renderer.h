// The component that draws a mesh with a material at its object's place.
//
// Materials work as in mainstream engines: sharedMaterial() is the material as the scene
// gave it, possibly used by many renderers; material() gives this renderer its own copy on
// first use (named "<name> (Instance)") and from then on returns that copy, so changing it
// touches no other renderer. Assigning a material (setMaterial or setSharedMaterial) makes
// it the shared one; the next material() copies it again. With the trace on, assigning a
// material is a `material` event and setMainTexture a `texture` event.
//
//   auto* r = obj.getComponent<MeshRenderer>();
//   r->material()->color.w = 0.3f;                 // this renderer only
//   r->sharedMaterial()->mainTextureOffset.x = u;   // every renderer using that material
//   r->setMaterial(stationColors[3]);
//   r->setEnabled(false);                           // not drawn
#pragma once

#include "platform/component.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

#include <memory>

namespace platform {

class MeshRenderer : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
    // Among transparent renderers at the same depth, the higher order is drawn later (on top).
    int sortingOrder = 0;

    // This renderer's own material, copied on first use (a default material if none was set).
    std::shared_ptr<Material> material();
    std::shared_ptr<Material> sharedMaterial() const { return material_; }
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // The main texture of this renderer's own material (material()).
    void setMainTexture(std::shared_ptr<Texture> texture);
    // True once material() has made this renderer's own copy (and nothing was assigned since).
    bool hasInstance() const { return ownsInstance_; }

  private:
    std::shared_ptr<Material> material_;
    bool ownsInstance_ = false;
};

} // namespace platform
