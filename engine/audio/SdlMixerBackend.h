#pragma once
// The windowed game's sound: an AudioBackend on SDL2_mixer. Each voice plays on a mixer channel;
// sound files load once per clip (WAV, OGG and the other formats SDL2_mixer reads) and generated
// tones are synthesised once. The engine's AudioSystem still decides what plays and for how long;
// this only makes it heard.
//
// The audio driver is chosen explicitly: $SDL_AUDIODRIVER when set, else pipewire, pulseaudio, alsa
// in that order. SDL's fallbacks that make no sound (the dummy and disk drivers) are never picked
// by themselves, so when no device opens the caller keeps the silent backend and says so once.

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// A backend on the first audio driver that opens, or null with `error` naming what was tried.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error);

}  // namespace engine
