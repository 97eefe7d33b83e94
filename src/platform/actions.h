// The engine's actions in a form that takes a possibly missing target: each does what it says
// when its target is there, and otherwise does nothing and logs one line naming what is
// missing (see ref.h). A sequence then reads as its step list, without a test around each step.
//
//   auto leftHand = conductor.child("c_handleft").get<MeshRenderer>();   // Ref<MeshRenderer>
//   platform::setMaterial(leftHand, m_conductorLeftHandMat, 4);          // entry 4 of the list
//   platform::crossFade(m_handLeftAnim, "handleft_startPointing");
//   platform::setEmission(lookup(world(), "PSlappustar").get<ParticleSystem>(), true);
//   platform::setActive(m_window, false);
//   world().tweens().moveTo(m_window, {0, 0, 0.5f}, {.time = 1.5f});   // tweens.h takes Refs too
//
//   // with "c_handleft" absent from the scene, the second line logs
//   //   missing child "c_handleft" of "Conductor" (setMaterial)
//   // and with a list of 4 materials:
//   //   missing entry 4 of 4 (setMaterial on "c_handleft")
//
// Plain pointers convert to Refs, so a member kept as `MeshRenderer*` works as well; its line
// then names only the kind ("missing MeshRenderer (setMaterial)"). A clip the player lacks is
// logged by the player itself (animation_player.h). Queries (isPlaying) log nothing.
#pragma once

#include "platform/call.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class AnimationPlayer;
class AudioClip;
class AudioSource;
class MeshRenderer;
class ParticleSystem;
class UIText;
struct Material;
struct Texture;

// --- objects and components ---------------------------------------------------------------
void setActive(const Ref<GameObject>& object, bool on);
// A renderer, a collider or any component.
template <class C> void setEnabled(const Ref<C>& component, bool on) {
    if (C* c = component.orLog(on ? "enable" : "disable")) c->setEnabled(on);
}
// Calls `method` by name on every component of the object; how many took it.
int sendMessage(const Ref<GameObject>& object, std::string_view method, const CallArg& argument = {});

void setPosition(const Ref<GameObject>& object, const Vec3& position);
void setLocalPosition(const Ref<GameObject>& object, const Vec3& position);
void setEulerAngles(const Ref<GameObject>& object, const Vec3& degrees);
void setLocalEulerAngles(const Ref<GameObject>& object, const Vec3& degrees);
void setLocalScale(const Ref<GameObject>& object, const Vec3& scale);

// --- renderers -----------------------------------------------------------------------------
// Assigns the material (as MeshRenderer::setMaterial); entry `index` of `materials`, logging
// an index outside the list or an empty entry.
void setMaterial(const Ref<MeshRenderer>& renderer, std::shared_ptr<Material> material);
void setMaterial(const Ref<MeshRenderer>& renderer, const std::vector<std::shared_ptr<Material>>& materials,
                 int index);
// The main texture of the renderer's own material; a missing texture (an asset that did not
// load) is logged and leaves the present one.
void setMainTexture(const Ref<MeshRenderer>& renderer, std::shared_ptr<Texture> texture);

// --- animation -----------------------------------------------------------------------------
bool play(const Ref<AnimationPlayer>& player, std::string_view clip);
bool crossFade(const Ref<AnimationPlayer>& player, std::string_view clip);
bool crossFadeQueued(const Ref<AnimationPlayer>& player, std::string_view clip);
bool isPlaying(const Ref<AnimationPlayer>& player, std::string_view clip);

// --- particles, text, sound ----------------------------------------------------------------
void setEmission(const Ref<ParticleSystem>& particles, bool on);
void setText(const Ref<UIText>& label, std::string text);
void setColor(const Ref<UIText>& label, const Vec4& colour);
void play(const Ref<AudioSource>& source);
void playOneShot(const Ref<AudioSource>& source, std::shared_ptr<const AudioClip> clip,
                 float volumeScale = 1);
void stop(const Ref<AudioSource>& source);

} // namespace platform
