// The conductor says one thing at a time, in every language: in whole rounds of the packaged
// demo (tickets, the station racing past, the surprise station) no line of his starts while
// the one before it still plays, unless a spin has stopped that one. A line that has grown
// too long for its place in a sequence would talk over the next.
#include "packaged_game.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string demoInLanguage(int taps) {
    std::ifstream in(TRAINSPIN_SOURCE_DIR "/content/scene/demo.input");
    std::stringstream text;
    // The flag, tapped on the start screen before the demo presses start at 1 s.
    for (int i = 0; i < taps; ++i)
        text << 0.1 * (i + 1) << " tap @LanguageButton\n";
    text << in.rdbuf();
    return text.str();
}

TEST(VoiceOverlapHeadless, NoLineStartsWhileTheConductorsLastStillPlaysInAnyLanguage) {
    // Seeds whose first star round is the tickets (2), the station racing past (5) and the
    // surprise station (1).
    for (int language = 0; language < 7; ++language) {
        for (std::uint32_t seed : {2u, 5u, 1u}) {
            SCOPED_TRACE("language " + std::to_string(language) + ", seed " + std::to_string(seed));
            PackagedGame game(demoInLanguage(language), PackagedGame::Seed{seed});
            if (!game.hasAssets) GTEST_SKIP() << "needs the built assets (TRAINSPIN_ASSETS)";
            game.runUntil(90);
            double endsAt = -1;
            std::string playing;
            for (const auto& e : game.events("audio")) {
                if (e.value("object", "") != "soundHandlerConductorObj") continue;
                const double t = e["t"].get<double>();
                if (e["op"] == "oneShot") {
                    EXPECT_GE(t, endsAt - 0.02) << e["clip"] << " starts at " << t << " over " << playing
                                                << ", which plays until " << endsAt;
                    endsAt = t + e["seconds"].get<double>();
                    playing = e["clip"].get<std::string>();
                } else if (e["op"] == "stop") {
                    endsAt = -1;
                }
            }
        }
    }
}

} // namespace
