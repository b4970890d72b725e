#pragma once
// Where tests find the repository's own files (the shipped content, fixtures kept beside a
// suite). The build names the source folder, so a test binary run by hand finds them as a ctest
// run does.

#include <filesystem>

namespace GameTest {

inline std::filesystem::path SourceDir() { return OVERHEAD_SOURCE_DIR; }
inline std::filesystem::path ContentRoot() { return SourceDir() / "content"; }

}  // namespace GameTest
