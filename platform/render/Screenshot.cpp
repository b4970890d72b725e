#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "platform/render/Gl.h"

namespace Engine {

namespace {

// Read from a multisampled back buffer, Mesa's software renderer gives one sample of each pixel,
// not what the swap shows. This averages the samples into a plain buffer and binds it for reading
// for as long as it lives.
class AveragedSamples {
public:
    explicit AveragedSamples(const glm::ivec2& size) {
        glGenRenderbuffers(1, &color);
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glBindRenderbuffer(GL_RENDERBUFFER, 0);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    }
    ~AveragedSamples() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
    }
    AveragedSamples(const AveragedSamples&) = delete;
    AveragedSamples& operator=(const AveragedSamples&) = delete;

private:
    GLuint color = 0;
    GLuint framebuffer = 0;
};

}  // namespace

RgbImage CaptureBackBuffer(const glm::ivec2& drawableSize) {
    RgbImage image;
    image.size = glm::max(drawableSize, glm::ivec2(0));
    const size_t row = static_cast<size_t>(image.size.x) * 3;
    image.pixels.resize(row * static_cast<size_t>(image.size.y));
    if (image.pixels.empty()) return image;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    {
        std::optional<AveragedSamples> averaged;
        if (sampleBuffers > 0) averaged.emplace(image.size);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, image.size.x, image.size.y, GL_RGB, GL_UNSIGNED_BYTE, image.pixels.data());
    }
    // GL's rows start at the bottom; image files start at the top.
    for (size_t top = 0, bottom = static_cast<size_t>(image.size.y) - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image.pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
    return image;
}

void WritePng(const std::filesystem::path& file, const RgbImage& image) {
    // Written through our own stream: stb's file writer does not look at whether its writes landed.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    const auto write = [](void* stream, void* data, int size) {
        static_cast<std::ofstream*>(stream)->write(static_cast<const char*>(data), size);
    };
    bool written = out && !image.pixels.empty() &&
                   stbi_write_png_to_func(write, &out, image.size.x, image.size.y, 3, image.pixels.data(),
                                          image.size.x * 3) != 0;
    out.close();
    written = written && !out.fail();
    if (!written) throw std::runtime_error("cannot write the screenshot " + file.string());
}

}  // namespace Engine
