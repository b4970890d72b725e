#pragma once
// A short sound from the content folder. The clip only names its file; the audio service reads
// the samples the first time the clip plays on an open device, and keeps them for the run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Asset.h"

namespace Engine {

class AudioClip final : public Asset {
public:
    OVERHEAD_TYPE("Engine.AudioClip")

    // Far above any short sound, so that a clip can never fill memory.
    static constexpr std::uintmax_t MaxFileBytes = 16u * 1024 * 1024;

    // Why File cannot be read as this clip's samples below `contentRoot`: it is not a path inside
    // the content folder, or names no regular file of at most MaxFileBytes. Nothing when it can.
    std::optional<std::string> FileProblem(const std::filesystem::path& contentRoot) const;

    // A WAV file, relative to the content root ("audio/pop.wav").
    std::string File;
};

}  // namespace Engine
