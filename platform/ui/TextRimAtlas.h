#pragma once
// The dark rim and drop shadow that keep light text readable over the sky and over bright props:
// eight copies of the text pushed out around it and one pushed down, in a darker shade of the
// text's colour.
//
// Drawn as ten layers of glyphs they would cost ten times the text's fill under a software
// renderer, so each glyph's rim and shadow are composited once, on first use, from the font
// atlas's coverage into a glyph of their own in a texture of this atlas, and a text's rim and
// shadow are drawn as one layer. Text with a glyph that no longer fits in the atlas is drawn with
// the ten layers, which look the same.
//
// Construct once the font atlas is built and before it drops its CPU copy of the coverage (the
// atlas keeps its own). Draw and destroy with the UI's GL context current; the texture is made on
// first use.

#include <memory>

#include <glm/glm.hpp>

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

    // Adds to `list` the rim and shadow of the UTF-8 text [begin, end), laid out as
    // ImDrawList::AddText lays it out from `origin` (pixels, top left) in `font` at `size` pixels,
    // for text of `color` drawn at opacity `alpha`. Call it before the text's own fill.
    void Draw(ImDrawList& list, ImFont& font, float size, glm::vec2 origin, const glm::vec3& color, float alpha,
              const char* begin, const char* end);

private:
    class Glyphs;
    std::unique_ptr<Glyphs> glyphs;
};

}  // namespace Engine
