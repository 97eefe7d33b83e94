// An interface image: a sprite drawn in its RectTransform's rectangle, over the 3D scene.
// Without a sprite it is a plain rectangle of its colour. Drawn in scene order, later on top.
//
//   auto& img = flag.addComponent<UIImage>();    // the object also needs a RectTransform
//   img.sprite = loadTexture(world, "Textures/flag_eng");
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/texture.h"

#include <memory>

namespace platform {

class UIImage : public Component {
  public:
    std::shared_ptr<Texture> sprite;
    Vec4 color{1, 1, 1, 1};
};

} // namespace platform
