// The sound library on SDL2 audio and libsndfile: music files decoded and
// queued on the output device by BASS_Update, never by a thread of its own.
#pragma once

#include <memory>

#include "platform/sound/sound_library.h"

namespace rv3::sound {

// Reports version 1.8. Nothing is opened until BASS_Init.
std::unique_ptr<SoundLibrary> CreateSdlSoundLibrary();

// For a library made by CreateSdlSoundLibrary (0 or nothing for another):
// the playing stream's position, the milliseconds of it the output has taken
// from its start; and a position the next restart of a stream from its first
// sample (BASS_StreamPlay with flush) starts from instead, once.
uint32_t PlayedMilliseconds(SoundLibrary& library);
void StartNextPlayAt(SoundLibrary& library, uint32_t milliseconds);

}  // namespace rv3::sound
