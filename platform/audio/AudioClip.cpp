/*
 * Checks a clip's file in two steps, the path's form first and then the file on disk.
 */
#include "platform/audio/AudioClip.h"

#include "platform/content/ContentLoader.h"

namespace Engine {

std::optional<std::string> AudioClip::FileProblem(const std::filesystem::path& contentRoot) const {
    if (auto problem = ContentPathProblem(File)) return problem;
    // Joined only after the path check, because an absolute File would replace contentRoot.
    if (auto problem = ContentFileProblem(contentRoot / File, MaxFileBytes))
        return "the clip's file '" + File + "' " + *problem;
    return std::nullopt;
}

}  // namespace Engine
