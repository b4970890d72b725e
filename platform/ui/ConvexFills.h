#pragma once
// ImGui fills every convex shape (rounded rectangles, circles) as a fan from its first point:
// slivers that reach across the whole shape. A software renderer shades each 4x4 block a
// triangle grazes in full, so the slivers cost several times the shape's own area.
//
// CompactFans lays each such fan in `list` out again over the same points, in halves of halves,
// so its triangles are as compact as the points allow; the pixels covered, each once, stay the
// same. Other geometry (edge fringes, glyphs, plain rectangles) is left as it is. Call it on a
// finished list (after ImGui::Render), before its indices are drawn.

struct ImDrawList;

namespace Engine {

void CompactFans(ImDrawList& list);

}  // namespace Engine
