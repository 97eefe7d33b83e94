// platform/audio/audio_clip_loader.h -- loads audio clips from the packaged assets by path.
//
// What it is for: the game's "load the audio clip asset at this path" (the conductor's voice lines,
// the scene's audio sources).
//
// How to use it (game thread):
//     platform::AudioClipPtr clip = platform::loadAudioClip(world, "audio/ENG/eng_welcome");
//     if (clip) source.playOneShot(clip, 0.5f);
//
// The path has no extension; the file is "<path>.wav" or, failing that, "<path>.ogg" under the
// world's assets folder (Assets::resolve refuses absolute paths and ".."). The result is cached
// by path in the world's mixer (audio_clip_cache.h). An absent asset yields nullptr silently;
// an unreadable or corrupt file yields nullptr and writes one line to the world's log,
// "<path>.<ext>: <what is wrong>", once per path. Scene files name clips the same way: this file
// also registers the scene resource kind for AudioClip (an asset path string, or null).
#pragma once

#include "platform/audio/audio_clip.h"

#include <string_view>

namespace platform {

class World;

AudioClipPtr loadAudioClip(World& world, std::string_view assetPath);

} // namespace platform
