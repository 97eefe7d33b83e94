// The volume of an audio source as a tween property.
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/tween/tweens.h"

namespace platform {

namespace {

// Both calls look the source up afresh and return false when there is none: startFloat then starts
// nothing, and a running tween ends at its next step without its completion call.
constexpr FloatProperty kVolume{
    [](const TweenTarget& t, float& v) {
        const AudioSource* s = attachedAs<AudioSource>(t);
        if (s) v = s->volume();
        return s != nullptr;
    },
    [](const TweenTarget& t, float v) {
        AudioSource* s = attachedAs<AudioSource>(t);
        if (s) s->setVolume(v);
        return s != nullptr;
    },
};

} // namespace

TweenId Tweens::volumeTo(AudioSource& source, float volume, const TweenOptions& options) {
    // The channel goes only into the trace; startFloat leaves it out when negative.
    return startFloat({&source.gameObject(), &source}, kVolume, volume, options, "volume", source.channel());
}

TweenId Tweens::volumeTo(const Ref<AudioSource>& source, float volume, const TweenOptions& options) {
    AudioSource* s = source.orLog("volumeTo");
    return s ? volumeTo(*s, volume, options) : TweenId{};
}

} // namespace platform
