/*
 * Decides whether a material is drawn as transparent, and lets the main texture's offset and scale
 * be read and written by property name.
 */
#include "platform/render/material.h"

namespace platform {

bool Material::transparent() const {
    switch (blend) {
    case Blend::Opaque:
        return false;
    case Blend::Transparent:
        return true;
    case Blend::Auto:
        break;
    }
    // A PNG texture first answers hasAlpha() from its header and corrects that when decoded, so
    // Auto can change from transparent to opaque later.
    return color.w < 1.0f || (mainTexture && mainTexture->hasAlpha());
}

Vec2 Material::textureOffset(std::string_view property) const {
    return property == kMainTexture ? mainTextureOffset : Vec2{0, 0};
}

void Material::setTextureOffset(std::string_view property, const Vec2& offset) {
    if (property == kMainTexture) mainTextureOffset = offset;
}

Vec2 Material::textureScale(std::string_view property) const {
    return property == kMainTexture ? mainTextureScale : Vec2{1, 1};
}

void Material::setTextureScale(std::string_view property, const Vec2& scale) {
    if (property == kMainTexture) mainTextureScale = scale;
}

} // namespace platform
