#pragma once
// A multisampled colour and depth target for the 3D scene, where the window's own framebuffer is
// single-sampled (the browser's: WebGL multisamples all or nothing, and what is drawn over the
// scene, the UI, smooths its own edges, so its layers need not be blended sample by sample).
// ResolveToWindow averages the samples into the window's framebuffer, where the overlays follow.
//
// Construct, use and destroy only while the window's context is current.

#include <glm/glm.hpp>

namespace Engine {

class MultisampledTarget {
public:
    explicit MultisampledTarget(int samples) : samples(samples) {}
    ~MultisampledTarget();
    MultisampledTarget(const MultisampledTarget&) = delete;
    MultisampledTarget& operator=(const MultisampledTarget&) = delete;

    // The target's framebuffer, `size` pixels (made anew when the size changes); its contents are
    // undefined until drawn.
    unsigned Framebuffer(const glm::ivec2& size);
    // Averages the samples of the last Framebuffer's size into the window's framebuffer and leaves
    // that bound, with scissoring off; the target's own contents are undefined afterwards.
    void ResolveToWindow();

private:
    void Release();

    int samples;
    glm::ivec2 size{0};
    unsigned framebuffer = 0;
    unsigned color = 0;
    unsigned depth = 0;
};

}  // namespace Engine
