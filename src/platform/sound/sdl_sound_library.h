// The sound library on SDL2 audio and libsndfile: music files decoded and
// queued on the output device by BASS_Update, never by a thread of its own.
#pragma once

#include <memory>

#include "platform/sound/sound_library.h"

namespace rv3::sound {

// Reports version 1.8. Nothing is opened until BASS_Init.
std::unique_ptr<SoundLibrary> CreateSdlSoundLibrary();

}  // namespace rv3::sound
