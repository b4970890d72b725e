#pragma once
// Light text with the dark rim and drop shadow that keep it readable over the sky and over bright
// props: eight copies of the text pushed out around it and one pushed down, in a darker shade of
// the text's colour, under the text itself.
//
// Drawn as eleven layers of glyphs they would cost eleven times the text's fill under a software
// renderer, so each glyph's fill, rim and shadow are composited once, on first use, from the font
// atlas's coverage into a glyph of their own in a texture of this atlas, and a text is drawn as
// one layer that touches each pixel once. Text with a glyph that no longer fits in the atlas is
// drawn with the eleven layers, which look the same.
//
// The atlas's texels are not colours: red is the glyph's coverage, green the opacity of its rim
// and shadow together, blue the rim's shade (the fraction of the text's colour it shows,
// premultiplied by the rim's opacity). The texture is drawn by a program that composites the
// three at the text's opacity (UiGlBackend's text program), so a fading text looks as its
// layers would one over the other.
//
// Construct once the font atlas is built and before it drops its CPU copy of the coverage (the
// atlas keeps its own). Draw and destroy with the UI's GL context current; the texture is made on
// first use.

#include <glm/glm.hpp>
#include <memory>

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace Engine {

class TextRimAtlas {
public:
    explicit TextRimAtlas(ImFontAtlas& fonts);
    ~TextRimAtlas();
    TextRimAtlas(const TextRimAtlas&) = delete;
    TextRimAtlas& operator=(const TextRimAtlas&) = delete;

    // Adds to `list` the UTF-8 text [begin, end) in `color` at opacity `alpha` with its rim and
    // shadow, laid out as ImDrawList::AddText lays it out from `origin` (pixels, top left) in
    // `font` at `size` pixels. It takes the place of the text's own AddText.
    void Draw(ImDrawList& list, ImFont& font, float size, glm::vec2 origin, const glm::vec3& color,
              float alpha, const char* begin, const char* end);
    // The texture the quads of Draw read.
    void* Texture();

private:
    class Glyphs;
    std::unique_ptr<Glyphs> glyphs;
};

}  // namespace Engine
