#pragma once
// Pictures of what the renderer drew, as PNG files.

#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <vector>

namespace Engine {

// Rows top first, three bytes (red, green, blue) per pixel.
struct RgbImage {
    glm::ivec2 size{0};
    std::vector<uint8_t> pixels;

    glm::u8vec3 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size.x) + static_cast<size_t>(x)) * 3;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
};

// Reads the back buffer of the current GL context (what the next swap will show), so call it
// after drawing and before swapping.
RgbImage CaptureBackBuffer(const glm::ivec2& drawableSize);

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::filesystem::path& file, const RgbImage& image);

}  // namespace Engine
