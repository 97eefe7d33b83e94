/*
 * Sets the main texture's horizontal offset from the game clock each frame, between a start that
 * saves the material's offset and an onDisable that writes it back.
 */
#include "scenery/bgScrollerOffset.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>

void bgScrollerOffset::awake() {
    m_renderer = gameObject().getComponent<platform::MeshRenderer>();
}

void bgScrollerOffset::start() {
    if (auto m = m_renderer ? m_renderer->sharedMaterial() : nullptr)
        m_savedOffset = m->textureOffset(platform::kMainTexture);
}

void bgScrollerOffset::update() {
    auto m = m_renderer ? m_renderer->sharedMaterial() : nullptr;
    if (!m) return;
    const double p = world().time().time * scrollSpeed;
    // The fraction stays within 0 to 1 for a negative speed too: p of -0.25 has floor -1 and gives
    // 0.75.
    const float u = std::clamp(static_cast<float>(p - std::floor(p)), 0.0f, 1.0f);
    // Only u scrolls; y keeps the value saved at the start.
    m->setTextureOffset(platform::kMainTexture, {u, m_savedOffset.y});
}

void bgScrollerOffset::onDisable() {
    if (auto m = m_renderer ? m_renderer->sharedMaterial() : nullptr)
        m->setTextureOffset(platform::kMainTexture, m_savedOffset);
}

namespace {
const platform::Registration<bgScrollerOffset> kReg{
    "bgScrollerOffset", {platform::field("scrollSpeed", &bgScrollerOffset::scrollSpeed)}};
} // namespace
