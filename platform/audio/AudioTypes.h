#pragma once
#include "platform/content/ContentReview.h"
#include "platform/content/TypeRegistry.h"

namespace Engine {

// Audio clips and sources, and the haptic patterns, for content files.
void RegisterAudioTypes(TypeRegistry& registry);

// Every clip names a regular file inside the content folder, of at most AudioClip::MaxFileBytes:
// a path out of the folder, a FIFO or an endless device would block or fill memory on the first
// sound.
ContentRule AudioClipsRule();

}  // namespace Engine
