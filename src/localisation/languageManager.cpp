/*
 * Keeps the chosen language as an index into one fixed table and shows it as a flag and a title
 * texture. On waking, an index matched from the device is stored only when the settings hold none,
 * and the stored index is then read back and shown. Each click steps the index, stores it and
 * redraws. The title and the static language query read the settings rather than the member, so
 * the index has to be stored before anything is redrawn.
 */
#include "localisation/languageManager.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_image.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <array>

using platform::SystemLanguage;

namespace {

// One language of the table. A row's position is what the settings store, so moving a row changes
// the meaning of indexes already saved, and a row added at the end also needs the 1 to 6 test in
// setTGtexture() widened.
struct LanguageRow {
    SystemLanguage language;
    std::string_view titleTexture;
    bool chosenOnFirstLaunch;
};

// By index: what is stored is the index, what the voice hears is the language.
constexpr std::array<LanguageRow, 7> kLanguages{{
    {SystemLanguage::English, "Textures/text_eng_drumvalk", true},
    {SystemLanguage::Swedish, "Textures/text_swe_drumvalk", true},
    {SystemLanguage::Finnish, "Textures/text_fin_drumvalk", true},
    {SystemLanguage::French, "Textures/text_fra_drumvalk", true},
    {SystemLanguage::Polish, "Textures/text_pol_drumvalk", true},
    {SystemLanguage::Danish, "Textures/text_dnk_drumvalk", true},
    // Norwegian devices start in English; the flag button reaches it.
    {SystemLanguage::Norwegian, "Textures/text_nor_drumvalk", false},
}};

// Guards table lookups by an index from the settings, which may hold any number: 0 to 6 pass, -1
// and 7 do not.
bool knownIndex(int index) {
    return index >= 0 && index < static_cast<int>(kLanguages.size());
}

} // namespace

void languageManager::awake() {
    platform::Settings& settings = world().settings();
    // Table indexes start at 0, so -1 can stand for "nothing stored"; a stored -1 is treated the
    // same way.
    if (settings.getInt(KJUNAFLAG, -1) == -1) {
        const SystemLanguage device = world().deviceLanguage();
        for (int i = 0; i < static_cast<int>(kLanguages.size()); ++i)
            if (kLanguages[i].chosenOnFirstLaunch && kLanguages[i].language == device) {
                // A Danish device stores 5. A Norwegian or unlisted one stores nothing, so the
                // match is tried again at each launch until a click stores an index.
                settings.setInt(KJUNAFLAG, i);
                break;
            }
    }
    m_currentFlagIndex = settings.getInt(KJUNAFLAG, 0);
    setFlag();
}

// The cycle runs over the flags, not over the language table: with 7 flags, 5 steps to 6 and 6 to
// 0. With no flags the limit is -1, so each click gives 0.
void languageManager::flagButtonClicked() {
    // A stored index below 0 (a hand-edited settings file) comes back into the cycle at once,
    // like one beyond the last flag. Compared before adding, so that INT_MAX cannot overflow.
    if (m_currentFlagIndex < 0 || m_currentFlagIndex >= static_cast<int>(flags.size()) - 1)
        m_currentFlagIndex = 0;
    else
        m_currentFlagIndex += 1;
    // Has to come before setFlag(), because setTGtexture() reads the index back from the settings.
    world().settings().setInt(KJUNAFLAG, m_currentFlagIndex);
    setFlag();
}

SystemLanguage languageManager::getCurrentLanguage() {
    // A static call has no component to ask for its world, so it uses the current one and answers
    // English when there is none.
    platform::World* w = platform::World::current();
    if (!w) return SystemLanguage::English;
    const int index = w->settings().getInt(KJUNAFLAG, 0);
    return knownIndex(index) ? kLanguages[index].language : SystemLanguage::English;
}

std::string_view languageManager::titleTexturePath(int index) {
    return knownIndex(index) ? kLanguages[index].titleTexture : kLanguages[0].titleTexture;
}

bool languageManager::hasLanguage(SystemLanguage language) {
    for (const LanguageRow& row : kLanguages)
        if (row.language == language) return true;
    return false;
}

std::span<const platform::Callable> languageManager::callables() const {
    static const platform::Callable table[] = {
        platform::method<&languageManager::flagButtonClicked>("flagButtonClicked"),
    };
    return table;
}

// The flag image is optional: without one, or without flags, the title is still brought up to
// date.
void languageManager::setFlag() {
    if (auto* image = gameObject().getComponent<platform::UIImage>(); image && !flags.empty()) {
        // An index outside the flags shows English, as the title and the voice do.
        const bool inRange = m_currentFlagIndex >= 0 && m_currentFlagIndex < static_cast<int>(flags.size());
        image->sprite = flags[inRange ? m_currentFlagIndex : 0];
    }
    setTGtexture();
}

void languageManager::setTGtexture() {
    platform::GameObject* title = world().find("drumvalktext");
    platform::MeshRenderer* renderer = title ? title->getComponent<platform::MeshRenderer>() : nullptr;
    if (!renderer) return;
    const std::shared_ptr<platform::Material> material = renderer->material();
    // English goes in first, so an index outside 1 to 6 leaves the English title in place; the
    // others replace it just below.
    material->mainTexture = platform::loadTexture(world(), kLanguages[0].titleTexture);
    const int index = world().settings().getInt(KJUNAFLAG, 0);
    if (index >= 1 && index <= 6)
        material->mainTexture = platform::loadTexture(world(), kLanguages[index].titleTexture);
}

namespace {
// Built from the table, so the assets named in the registration cannot drift from the ones the
// title loads.
std::vector<std::string> titleTextures() {
    std::vector<std::string> out;
    for (const LanguageRow& row : kLanguages)
        out.emplace_back(row.titleTexture);
    return out;
}
} // namespace

static const platform::Registration<languageManager> kReg{
    "languageManager",
    {platform::field("flags", &languageManager::flags)},
    {.objects = {"drumvalktext"}, .assets = titleTextures()}};
