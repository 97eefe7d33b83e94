// Component types that exist only for the scene tests: one field of every kind the scene
// file can set, and a type with a contract.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace scene_test {

enum class EColour : int { Green = 0, Red = 1, Blue = 2, Yellow = 3 };

class Peer : public platform::Component {
  public:
    int value = 0;
};

class AllFields : public platform::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 1;
    std::string label;
    platform::Vec2 offset{0, 0};
    platform::Vec3 place{0, 0, 0};
    platform::Vec4 tint{1, 1, 1, 1};
    EColour colour = EColour::Green;
    platform::GameObject* target = nullptr;
    Peer* peer = nullptr;
    std::vector<float> weights;
    std::vector<int> steps;
    std::vector<std::string> names;
    std::shared_ptr<platform::Material> material;
    std::vector<std::shared_ptr<platform::Material>> materials;
    std::shared_ptr<platform::Texture> texture;
    std::vector<std::shared_ptr<platform::Texture>> sprites;
    std::shared_ptr<platform::Mesh> mesh;
    std::vector<Peer*> peers;

    float size() const { return size_; }
    void setSize(float s) {
        size_ = s;
        ++sizeSets;
    }
    int sizeSets = 0;

  private:
    float size_ = 1;
};

// A small scene folder under the system's temporary folder, removed afterwards.
class SceneDir {
  public:
    SceneDir();
    ~SceneDir();
    std::filesystem::path write(const std::string& name, const std::string& text) const;
    const std::filesystem::path& path() const { return dir_; }

  private:
    std::filesystem::path dir_;
};

// Counts the static resets run (the loader runs them before it builds a scene).
int resetCount();

} // namespace scene_test
