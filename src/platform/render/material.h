// Materials: how a mesh is painted. Unlit: the main texture (or plain white) times the
// colour; the colour's alpha is the opacity. The main texture is addressed either directly or
// by its property name "_MainTex" as the game's scrollers do.
//
//   auto m = std::make_shared<Material>();
//   m->name = "station_red";
//   m->mainTexture = loadTexture(world, "Textures/asema_red");
//   m->setTextureOffset("_MainTex", {0.25f, 0});
//   m->color.w = 0.5f;                // half transparent: drawn in the transparent pass
#pragma once

#include "platform/math.h"
#include "platform/render/texture.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform {

struct Material {
    // Auto: transparent when the colour's alpha is below 1 or the texture has translucent
    // pixels. Opaque draws with depth writes and no blending, whatever the alpha says.
    enum class Blend { Auto, Opaque, Transparent };

    std::string name;
    Vec4 color{1, 1, 1, 1};
    std::shared_ptr<Texture> mainTexture;
    Vec2 mainTextureOffset{0, 0};
    Vec2 mainTextureScale{1, 1};
    Blend blend = Blend::Auto;

    bool transparent() const;

    // The offset and scale of a texture property by name; only "_MainTex" exists. Another
    // name reads as (0, 0) / (1, 1) and writing it does nothing.
    Vec2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, const Vec2& offset);
    Vec2 textureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, const Vec2& scale);
};

inline constexpr std::string_view kMainTexture = "_MainTex";

} // namespace platform
