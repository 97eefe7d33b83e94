// The chosen language: an index 0..6 (English, Swedish, Finnish, French, Polish, Danish,
// Norwegian) kept in the persisted setting "vormelsi". On the first launch it comes from the
// device language; each tap on the flag button steps to the next language. The flag image and
// the title "drumvalktext" show the current language; the voice asks getCurrentLanguage().
#pragma once

#include "platform/component.h"
#include "platform/locale.h"

#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace platform {
struct Texture;
}

class languageManager : public platform::Component {
  public:
    // The flag picture of each language, by index.
    std::vector<std::shared_ptr<platform::Texture>> flags;

  private:
    static constexpr const char* KJUNAFLAG = "vormelsi";
    int m_currentFlagIndex = 0;

  public:
    void awake() override;

    // The flag button's click.
    void flagButtonClicked();
    // The stored language; English for an absent or unknown index.
    static platform::SystemLanguage getCurrentLanguage();

    std::span<const platform::Callable> callables() const override;

    // The index shown now.
    int currentFlagIndex() const { return m_currentFlagIndex; }
    // The title texture path of an index; English for any index outside 1..6.
    static std::string_view titleTexturePath(int index);
    // One of the game's seven languages (the device's preference list picks among them).
    static bool hasLanguage(platform::SystemLanguage language);

  private:
    void setFlag();
    void setTGtexture();
};
