// An asset that is there but cannot play (a folder, a FIFO or a link out of the assets where
// the file should be; an empty or cut-off picture or sound) is named in one log line when the
// game loads it, and the scene check decodes each asset it checks and names the damaged ones.
#include "../audio/wav_bytes.h"
#include "param_name.h"
#include "png_bytes.h"

#include "platform/audio/audio_clip_loader.h"
#include "platform/log.h"
#include "platform/render/texture.h"
#include "platform/scene/check_scene.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Puts one damaged picture or sound into a temporary asset folder and expects both the scene check
// and the loader to name it exactly once. The parameterised fixture builds the folder for each
// case, keeps the other asset whole and points the world at the result. One test then runs
// checkScene on a registered type that needs both assets, and the other loads the asset and reads
// the captured log. A case with whole files runs through the same steps and must give no line at
// all.
class NeedsAPictureAndAVoice : public platform::Component {};
const platform::Registration<NeedsAPictureAndAVoice> kNeeds{
    "scene_test.NeedsAPictureAndAVoice", {}, {.assets = {"Textures/picture", "audio/voice"}}};

// Folder, Fifo and LinkOut are wrong in what stands at the path, whatever the bytes; Empty and
// CutOff leave a regular file whose content cannot be decoded.
enum class Damage { None, Folder, Fifo, LinkOut, Empty, CutOff };

struct Case {
    // Goes into the name of the temporary folder and labels the case, so each row needs its own
    // text; GoogleTest rejects duplicate parameter names.
    const char* what;
    const char* file; // the one damaged, beside a sound picture or voice
    Damage damage;
    const char* says; // in the check's line and the load's log line
};

// The empty and cut-off pictures must give the reason "not a readable PNG", while the empty and
// cut-off voices need only give their path with its extension.
const Case kCases[] = {
    {"whole files", "Textures/picture.png", Damage::None, ""},
    {"a folder for a picture", "Textures/picture.png", Damage::Folder, "Textures/picture.png is a folder"},
    {"a FIFO for a voice", "audio/voice.wav", Damage::Fifo, "audio/voice.wav is not a regular file"},
    {"a link out of the assets", "audio/voice.wav", Damage::LinkOut,
     "audio/voice.wav is a link out of the assets folder"},
    {"an empty picture", "Textures/picture.png", Damage::Empty, "not a readable PNG"},
    {"a cut-off picture", "Textures/picture.png", Damage::CutOff, "not a readable PNG"},
    {"an empty voice", "audio/voice.wav", Damage::Empty, "audio/voice.wav"},
    {"a cut-off voice", "audio/voice.wav", Damage::CutOff, "audio/voice.wav"},
    {"a cut-off Ogg voice", "audio/voice.ogg", Damage::CutOff, "audio/voice.ogg"},
};

// Chooses the format by extension. The 4800 sixteen-bit values of the WAV take 9600 bytes, so a
// cut to two thirds falls among the samples, not in the header.
std::vector<std::uint8_t> wholeFile(const std::string& name) {
    if (name.ends_with(".png")) {
        std::vector<std::uint8_t> rgba(16 * 16 * 4, 200);
        return pngBytes(16, 16, rgba.data());
    }
    if (name.ends_with(".ogg")) {
        std::ifstream in(TRAINSPIN_SOURCE_DIR "/tests/platform/audio/data/tone_mono_22050.ogg",
                         std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    return test::WavBytes{}.pcm16(std::vector<float>(4800, 0.25f)).build();
}

class DamagedAsset : public testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        // The assets sit one level below the root, which leaves a place beside them for the target
        // of the link.
        root = fs::temp_directory_path() /
               ("trainspin-damaged-" + std::to_string(::getpid()) + "-" + testparam::name(GetParam().what));
        fs::remove_all(root);
        fs::create_directories(root / "assets" / "Textures");
        fs::create_directories(root / "assets" / "audio");
        const Case& c = GetParam();
        // Writes the assets that stay whole. For the Ogg case voice.wav is left out too: code asks
        // for "audio/voice" without an extension, and a sound WAV beside the damaged Ogg could
        // answer instead.
        for (const std::string name : {"Textures/picture.png", "audio/voice.wav"})
            if (name != c.file && !(std::string(c.file).ends_with(".ogg") && name.ends_with(".wav")))
                write(root / "assets" / name, wholeFile(name));
        const fs::path at = root / "assets" / c.file;
        std::vector<std::uint8_t> whole = wholeFile(c.file);
        switch (c.damage) {
        case Damage::None:
            write(at, whole);
            break;
        case Damage::Folder:
            fs::create_directories(at);
            break;
        case Damage::Fifo:
            // Opening a FIFO to read waits for a writer, and none comes here, so code that opened
            // the path before looking at its type would hang the test. A failed assertion in SetUp
            // keeps the test body from running.
            ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
            break;
        case Damage::LinkOut:
            // The target is a whole WAV, so the link leading out of the assets is the only thing
            // to object to.
            write(root / "outside.wav", whole);
            fs::create_symlink(root / "outside.wav", at);
            break;
        case Damage::Empty:
            write(at, {});
            break;
        case Damage::CutOff:
            whole.resize(whole.size() * 2 / 3);
            write(at, whole);
            break;
        }
        world.log().setEcho(nullptr);
        // Capture has to be on before the test loads anything, because
        // LoadingItNamesItInOneLogLine reads its lines from this log.
        world.log().capture(true);
        world.assets().setRoot(root / "assets");
    }
    void TearDown() override { fs::remove_all(root); }
    static void write(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the next step. An empty vector still creates the file, which is what
        // Damage::Empty needs.
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    bool isPicture() const { return std::string(GetParam().file).ends_with(".png"); }

    fs::path root;
    platform::World world;
};

TEST_P(DamagedAsset, TheSceneCheckDecodesItAndNamesIt) {
    // The scene has no objects, so the assets to check come from the registered type alone.
    const auto info = platform::loadSceneText(world, R"({"objects": []})", "s.json");
    const auto lines =
        platform::checkScene(world, info, {platform::Registry::find("scene_test.NeedsAPictureAndAVoice")});
    if (GetParam().damage == Damage::None) {
        // GoogleTest evaluates the streamed part only on failure, so front() is not called on an
        // empty list.
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    ASSERT_EQ(lines.size(), 1u);
    const std::string asset = isPicture() ? "\"Textures/picture\"" : "\"audio/voice\"";
    // A rfind that starts at 0 can match only at the beginning, so this tests the prefix. The
    // asset is named as the code asks for it, without extension; the file's own name comes in the
    // reason after it.
    EXPECT_EQ(lines[0].rfind("damaged asset " + asset + ": ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().says), std::string::npos) << lines[0];
}

TEST_P(DamagedAsset, LoadingItNamesItInOneLogLine) {
    platform::World::Current scope(world);
    bool loaded = false;
    if (isPicture()) {
        const auto texture = platform::loadTexture(world, "Textures/picture");
        // A texture handle alone does not count as loaded, as the picture may fail only when its
        // pixels are decoded. The log is read after this, so it covers both steps.
        loaded = texture && !texture->pixels().empty(); // as its first draw decodes it
    } else {
        loaded = platform::loadAudioClip(world, "audio/voice") != nullptr;
    }
    const auto& lines = world.log().lines();
    if (GetParam().damage == Damage::None) {
        EXPECT_TRUE(loaded);
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    EXPECT_FALSE(loaded);
    // Exactly one line: a fault reported both on opening and on decoding would fail here.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(isPicture() ? "Textures/picture" : "audio/voice"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().says), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Each, DamagedAsset, testing::ValuesIn(kCases), testparam::ByWhat{});

} // namespace
