#include "platform/ui/TextRimAtlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/TextureUpload.h"

namespace Engine {

namespace {

// Light text's dark rim (eight copies pushed out by Outline) and drop shadow (one copy pushed
// down by Shadow), both in units of the font size.
constexpr float Outline = 0.045f;
constexpr float Shadow = 0.07f;
constexpr float RimAlpha = 0.55f;     // of one rim copy
constexpr float ShadowAlpha = 0.35f;  // of the shadow
constexpr float RimShade = 0.12f;     // the rim's colour as a fraction of the text's
constexpr int RimAtlasSize = 2048;

// A glyph with its rim and shadow: where it sits relative to the glyph's origin, in the font's
// pixels (as ImFontGlyph's X0..Y1), and where it lies in the rim atlas.
struct RimGlyph {
    ImVec2 min, max;
    ImVec2 uv0, uv1;
};

// A glyph's rim placed on a line, at the glyph's origin.
struct RimQuad {
    const RimGlyph* rim;
    float x;
};

}  // namespace

// Composites glyphs over their rims and shadows from the font atlas's coverage into a texture of
// its own, shelf by shelf. A glyph that no longer fits is reported as missing, and its text falls
// back to drawing the layers one by one.
class TextRimAtlas::Glyphs {
public:
    // Keeps a copy of the coverage, so the font atlas may drop its own.
    explicit Glyphs(ImFontAtlas& atlas) {
        unsigned char* pixels = nullptr;
        atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
        if (pixels)
            coverage.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    }
    ~Glyphs() {
        if (texture != 0) glDeleteTextures(1, &texture);
    }
    Glyphs(const Glyphs&) = delete;
    Glyphs& operator=(const Glyphs&) = delete;

    void Draw(ImDrawList& list, ImFont& font, float size, glm::vec2 origin, const glm::vec3& color,
              float alpha, const char* begin, const char* end);
    ImTextureID Texture() {
        if (texture == 0) Create();
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture));
    }

private:
    // The glyph's rim, composited on first use; null when it does not fit.
    const RimGlyph* Find(const ImFont& font, const ImFontGlyph& glyph) {
        const auto [slot, added] = glyphs.try_emplace(&glyph);
        if (added) slot->second = Composite(font, glyph);
        const std::optional<RimGlyph>& rim = slot->second;
        return rim ? &*rim : nullptr;
    }

private:
    float Coverage(const int x0, const int y0, const int x1, const int y1, float x, float y) const {
        // Bilinear, with nothing outside the glyph's own texels (its neighbours are other glyphs).
        x -= 0.5f;
        y -= 0.5f;
        const float fx = std::floor(x);
        const float fy = std::floor(y);
        const int ix = static_cast<int>(fx);
        const int iy = static_cast<int>(fy);
        const auto at = [&](int tx, int ty) -> float {
            if (tx < x0 || ty < y0 || tx >= x1 || ty >= y1) return 0.0f;
            return static_cast<float>(coverage[static_cast<size_t>(ty) * static_cast<size_t>(width) +
                                               static_cast<size_t>(tx)]) /
                   255.0f;
        };
        const float ax = x - fx;
        const float ay = y - fy;
        const float top = at(ix, iy) * (1.0f - ax) + at(ix + 1, iy) * ax;
        const float bottom = at(ix, iy + 1) * (1.0f - ax) + at(ix + 1, iy + 1) * ax;
        return top * (1.0f - ay) + bottom * ay;
    }

    std::optional<RimGlyph> Composite(const ImFont& font, const ImFontGlyph& glyph) {
        if (coverage.empty() || glyph.X1 <= glyph.X0 || glyph.Y1 <= glyph.Y0) return std::nullopt;
        // Glyph texels in the font atlas; oversampled fonts have more than one per pixel across.
        const int gx0 = static_cast<int>(std::lround(glyph.U0 * static_cast<float>(width)));
        const int gy0 = static_cast<int>(std::lround(glyph.V0 * static_cast<float>(height)));
        const int gx1 = static_cast<int>(std::lround(glyph.U1 * static_cast<float>(width)));
        const int gy1 = static_cast<int>(std::lround(glyph.V1 * static_cast<float>(height)));
        const float perPixelX = static_cast<float>(gx1 - gx0) / (glyph.X1 - glyph.X0);
        const float perPixelY = static_cast<float>(gy1 - gy0) / (glyph.Y1 - glyph.Y0);
        const float outline = font.FontSize * Outline;
        const float shadow = font.FontSize * Shadow;
        // One spare pixel around for the filter, rounded up to whole texels so that the block's
        // texels fall on the glyph's own and the fill is copied, not resampled.
        const float left = std::ceil((outline + 1.0f) * perPixelX) / perPixelX;
        const float top = std::ceil((outline + 1.0f) * perPixelY) / perPixelY;
        const float bottom = std::max(outline, shadow) + 1.0f;
        const int w = static_cast<int>(std::ceil((glyph.X1 - glyph.X0 + 2.0f * left) * perPixelX));
        const int h = static_cast<int>(std::ceil((glyph.Y1 - glyph.Y0 + top + bottom) * perPixelY));
        if (!Place(w, h)) return std::nullopt;

        std::array<ImVec2, 8> offsets;
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398f;
            offsets[static_cast<size_t>(i)] = {outline * std::cos(angle) * perPixelX,
                                               outline * std::sin(angle) * perPixelY};
        }
        std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
        const int texelX = gx0 - static_cast<int>(std::lround(left * perPixelX));
        const int texelY = gy0 - static_cast<int>(std::lround(top * perPixelY));
        const auto originX = static_cast<float>(texelX);
        const auto originY = static_cast<float>(texelY);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const float sx = originX + static_cast<float>(x) + 0.5f;
                const float sy = originY + static_cast<float>(y) + 0.5f;
                float clear = 1.0f;  // of the rim copies, stacked
                for (const ImVec2& offset : offsets) {
                    clear *= 1.0f - RimAlpha * Coverage(gx0, gy0, gx1, gy1, sx - offset.x, sy - offset.y);
                }
                const float rim = 1.0f - clear;
                const float shade = ShadowAlpha * Coverage(gx0, gy0, gx1, gy1, sx, sy - shadow * perPixelY);
                const float fill = Coverage(gx0, gy0, gx1, gy1, sx, sy);
                // The shadow under the rim, as one layer.
                const float under = 1.0f - (1.0f - shade) * (1.0f - rim);
                const auto byte = [](float v) { return static_cast<unsigned char>(std::lround(v * 255.0f)); };
                unsigned char* texel =
                    &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
                texel[0] = byte(fill);
                texel[1] = byte(under);
                texel[2] = byte(RimShade * rim);
                texel[3] = 255;
            }
        }
        Upload(rgba.data(), w, h);
        const float size = static_cast<float>(RimAtlasSize);
        RimGlyph rim;
        rim.min = {glyph.X0 - left, glyph.Y0 - top};
        rim.max = {rim.min.x + static_cast<float>(w) / perPixelX,
                   rim.min.y + static_cast<float>(h) / perPixelY};
        rim.uv0 = {static_cast<float>(cursorX) / size, static_cast<float>(shelfY) / size};
        rim.uv1 = {static_cast<float>(cursorX + w) / size, static_cast<float>(shelfY + h) / size};
        cursorX += w + 1;
        return rim;
    }

    // Moves the cursor to where a w x h block fits; false when the atlas is full.
    bool Place(int w, int h) {
        if (w + 1 > RimAtlasSize || h + 1 > RimAtlasSize) return false;
        if (cursorX + w > RimAtlasSize) {
            shelfY += shelfHeight + 1;
            cursorX = 0;
            shelfHeight = 0;
        }
        if (shelfY + h > RimAtlasSize) return false;
        shelfHeight = std::max(shelfHeight, h);
        return true;
    }

    void Create() {
        const TextureUpload upload;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Cleared, so the filter reads nothing between blocks.
        const std::vector<unsigned char> clear(static_cast<size_t>(RimAtlasSize) * RimAtlasSize * 4, 0);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, RimAtlasSize, RimAtlasSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     clear.data());
    }

    void Upload(const unsigned char* rgba, int w, int h) {
        if (texture == 0) Create();
        const TextureUpload upload;
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexSubImage2D(GL_TEXTURE_2D, 0, cursorX, shelfY, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }

    std::vector<unsigned char> coverage;
    int width = 0;
    int height = 0;
    GLuint texture = 0;
    int cursorX = 0;
    int shelfY = 0;
    int shelfHeight = 0;
    std::unordered_map<const ImFontGlyph*, std::optional<RimGlyph>> glyphs;
    std::vector<RimQuad> quads;  // of the text being drawn
};

TextRimAtlas::TextRimAtlas(ImFontAtlas& fonts) : glyphs(std::make_unique<Glyphs>(fonts)) {}

TextRimAtlas::~TextRimAtlas() = default;

void* TextRimAtlas::Texture() { return glyphs->Texture(); }

void TextRimAtlas::Draw(ImDrawList& list, ImFont& font, float size, glm::vec2 origin, const glm::vec3& color,
                        float alpha, const char* begin, const char* end) {
    glyphs->Draw(list, font, size, origin, color, alpha, begin, end);
}

void TextRimAtlas::Glyphs::Draw(ImDrawList& list, ImFont& font, float size, glm::vec2 origin,
                                const glm::vec3& color, float alpha, const char* begin, const char* end) {
    const auto pack = [alpha](const glm::vec3& rgb, float a) {
        const glm::vec4 v = glm::clamp(glm::vec4(rgb, a * alpha), 0.0f, 1.0f);
        return ImGui::ColorConvertFloat4ToU32(ImVec4(v.r, v.g, v.b, v.a));
    };
    // Lays glyphs out as ImFont::RenderText does.
    const float scale = size / font.FontSize;
    quads.clear();
    float x = IM_FLOOR(origin.x);
    const float y = IM_FLOOR(origin.y);
    bool complete = true;
    for (const char* s = begin; s < end && complete;) {
        unsigned int c = static_cast<unsigned char>(*s);
        if (c < 0x80) {
            ++s;
        } else {
            s += ImTextCharFromUtf8(&c, s, end);
            if (c == 0) break;
        }
        if (c == '\r' || c == '\n') continue;
        const ImFontGlyph* glyph = font.FindGlyph(static_cast<ImWchar>(c));
        if (!glyph) continue;
        if (glyph->Visible) {
            const RimGlyph* rim = Find(font, *glyph);
            complete = rim != nullptr;
            quads.push_back({rim, x});
        }
        x += glyph->AdvanceX * scale;
    }
    if (!complete) {
        const ImVec2 at{origin.x, origin.y};
        const ImU32 dark = pack(color * RimShade, RimAlpha);
        list.AddText(&font, size, {at.x, at.y + size * Shadow}, pack(glm::vec3(0.0f), ShadowAlpha), begin,
                     end);
        for (int i = 0; i < 8; ++i) {
            const float angle = static_cast<float>(i) * 0.785398f;
            const float outline = size * Outline;
            list.AddText(&font, size, {at.x + outline * std::cos(angle), at.y + outline * std::sin(angle)},
                         dark, begin, end);
        }
        list.AddText(&font, size, at, pack(color, 1.0f), begin, end);
        return;
    }
    if (quads.empty()) return;
    const ImU32 tint = pack(color, 1.0f);
    list.PushTextureID(Texture());
    list.PrimReserve(static_cast<int>(quads.size()) * 6, static_cast<int>(quads.size()) * 4);
    for (const RimQuad& quad : quads) {
        const RimGlyph& rim = *quad.rim;
        list.PrimRectUV({quad.x + rim.min.x * scale, y + rim.min.y * scale},
                        {quad.x + rim.max.x * scale, y + rim.max.y * scale}, rim.uv0, rim.uv1, tint);
    }
    list.PopTextureID();
}

}  // namespace Engine
