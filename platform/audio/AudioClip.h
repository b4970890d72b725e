#pragma once
// A short sound from the content folder. The clip only names its file; the audio service reads
// the samples the first time the clip plays on an open device, and keeps them for the run.

#include <string>

#include "platform/core/Asset.h"

namespace Engine {

class AudioClip final : public Asset {
public:
    OVERHEAD_TYPE("Engine.AudioClip")

    // A WAV file, relative to the content root ("audio/pop.wav").
    std::string File;
};

}  // namespace Engine
