// A small scene for the director's tap handling: the camera, the wheel with the director, the
// start button with its clips, the tickets, the passing station, the pop-up, the star effect,
// the train sounds and a few scenery layers. Taps are fed as finger 0, which drives the
// pointer and its primary button.
#pragma once

#include "audio/soundHandler.h"
#include "director_world.h"
#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/texture.h"
#include "scenery/stationScroller.h"

#include <cstdint>

// Builds the whole scene in its constructor, on top of the wheel and director that the base class
// creates, so a test can still change pieces before begin() runs the set-up frame. A test then
// turns an object into a screen point with at() and passes it to press(), release() or tap(),
// which step the world themselves. Results are read from the base class's trace and log or from
// the objects directly. The pop-up, tickets and station start with their colliders off, so a test
// that taps one must first call enableCollider().
class DirectorScene : public DirectorWorld {
  public:
    DirectorScene() {
        // Static state outlives a scene and would leak from one test into the next. The base
        // constructor does the same for the director and the swipe handler.
        soundHandler::resetStatics();
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        camera = &cam.addComponent<platform::Camera>();
        // The base class gives the wheel no collider. Without this one, rays aimed at the wheel
        // would hit nothing.
        wheel->addComponent<platform::CylinderCollider>().radius = 1.5f;

        auto& outside = world.createObject("button_start_outside");
        outside.transform().setPosition({3, -3, 0});
        button = &world.createObject("button_start_inside", &outside);
        button->addComponent<platform::BoxCollider>();
        buttonAnim = &button->addComponent<platform::AnimationPlayer>();
        // The tests depend on this length: a tap releases after 0.05 s, while the clip plays, and
        // a held press waits 1 s, until it is over.
        buttonAnim->addClip(clip("startbutton_down", 0.5f, 0.1f));
        buttonAnim->addClip(clip("startbutton_up", 0.3f, 0));

        languageButton = &world.createObject("LanguageButton");
        popUp = box("popUpConfirmation", {5, 3, 0}, false);
        lappuRed = box("lappuRed", {-5, 3, 0}, false);
        lappuGreen = box("lappuGreen", {-3, 3, 0}, false);
        lappuBlue = box("lappuBlue", {-5, -3, 0}, false);
        lappuYellow = box("lappuYellow", {-3, -3, 0}, false);
        station = box("RedStation", {2, 3, 0}, false);
        station->addComponent<stationScroller>();
        stationRenderer = &station->addComponent<platform::MeshRenderer>();
        setStationTexture("asema_blue");

        star = &world.createObject("PSlappustar").addComponent<platform::ParticleSystem>();
        auto& sounds = world.createObject("soundHandler");
        // The sources must not start by themselves when the scene begins, since tests count the
        // sounds that are played.
        for (int i = 0; i < 5; ++i)
            sounds.addComponent<platform::AudioSource>().playOnAwake = false;
        sounds.addComponent<soundHandler>();
        for (const char* name : {"bg", "bg 1", "hills", "clouds"}) {
            auto& layer = world.createObject(name);
            layer.setTag("scrollingBgs");
            layer.transform().setPosition({1, 0, 40});
        }
    }

    // Makes a clip with one position curve of two keys: the origin at time 0 and z at depth when
    // the clip ends. For startbutton_down that is z 0.1 at 0.5 s.
    static platform::AnimationClip clip(const char* name, float length, float depth) {
        platform::AnimationClip c;
        c.name = name;
        c.length = length;
        c.curves.push_back({.path = "", .position = {{0, {0, 0, 0}}, {length, {0, 0, depth}}}});
        return c;
    }
    platform::GameObject* box(const char* name, platform::Vec3 at, bool enabled) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<platform::BoxCollider>().setEnabled(enabled);
        return &o;
    }
    // The picture is one white pixel, as only the texture's name matters to the tests. Each call
    // makes a new material, and stationRenderer must already be set.
    void setStationTexture(const char* name) {
        const std::uint8_t px[4] = {255, 255, 255, 255};
        auto m = std::make_shared<platform::Material>();
        m->mainTexture = platform::Texture::fromPixels(name, 1, 1, px);
        stationRenderer->setSharedMaterial(m);
    }
    // The object must have a collider. Asking for the base type finds box and cylinder alike.
    static bool colliderOn(platform::GameObject* o) {
        return o->getComponent<platform::Collider>()->enabled();
    }
    static void enableCollider(platform::GameObject* o) {
        o->getComponent<platform::Collider>()->setEnabled(true);
    }

    // The point holds for where the object is now, so take it just before the tap if the object
    // moves.
    platform::Vec2 at(platform::GameObject* o) const {
        const platform::Vec3 s = camera->worldToScreenPoint(o->transform().position());
        return {s.x, s.y};
    }
    // This spot lies 3 units to the right of the start button, the nearest collider in the scene.
    // A collider added near it would break the tests that expect a miss.
    platform::Vec2 nowhere() const {
        const platform::Vec3 s = camera->worldToScreenPoint({6, -3.5f, 0});
        return {s.x, s.y};
    }

    void press(platform::Vec2 p) {
        frame([&](platform::Input& in, double t) { in.touchDown(0, p, t); });
    }
    void release(platform::Vec2 p) {
        frame([&](platform::Input& in, double t) {
            // The finger moves first, so the pointer is already at the new place when it lifts.
            // This lets a test press on one object and release over another.
            in.touchMove(0, p, t);
            in.touchUp(0, p, t);
        });
    }
    void tap(platform::Vec2 p) {
        press(p);
        // Short enough for the start button's 0.5 s press-in clip to be still playing at the
        // release.
        run(0.05);
        release(p);
    }

    platform::Camera* camera = nullptr;
    platform::GameObject* button = nullptr;
    platform::AnimationPlayer* buttonAnim = nullptr;
    platform::GameObject* languageButton = nullptr;
    platform::GameObject *popUp = nullptr, *lappuRed = nullptr, *lappuGreen = nullptr, *lappuBlue = nullptr,
                         *lappuYellow = nullptr, *station = nullptr;
    platform::MeshRenderer* stationRenderer = nullptr;
    platform::ParticleSystem* star = nullptr;
};
