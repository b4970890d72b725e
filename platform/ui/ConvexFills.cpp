#include "platform/ui/ConvexFills.h"

#include <imgui.h>

#include <vector>

namespace Engine {

namespace {

// Writes the `count` triangles of the polygon apex, chain[0], ..., chain[count] (chain[i] being
// chainStart + i * stride) to `out`: the triangle of the polygon's ends and its middle point,
// then the same for each half.
void Halve(ImDrawIdx* out, ImDrawIdx apex, ImDrawIdx chainStart, int stride, int count) {
    const auto point = [&](int i) {
        return static_cast<ImDrawIdx>(i == 0 ? apex : chainStart + (i - 1) * stride);
    };
    struct Span {
        int from, to;
    };
    std::vector<Span> spans{{0, count + 1}};
    while (!spans.empty()) {
        const Span span = spans.back();
        spans.pop_back();
        if (span.to - span.from < 2) continue;
        const int middle = (span.from + span.to) / 2;
        *out++ = point(span.from);
        *out++ = point(middle);
        *out++ = point(span.to);
        spans.push_back({span.from, middle});
        spans.push_back({middle, span.to});
    }
}

}  // namespace

void CompactFans(ImDrawList& list) {
    ImDrawIdx* idx = list.IdxBuffer.Data;
    const int triangles = list.IdxBuffer.Size / 3;
    for (int t = 0; t < triangles;) {
        // A fan: triangles (apex, c[i], c[i + 1]) along a chain of evenly spaced vertices, as
        // ImGui writes the inside of a convex shape (a stride of two when its edges are smoothed).
        const ImDrawIdx* first = idx + t * 3;
        const int stride = static_cast<int>(first[2]) - static_cast<int>(first[1]);
        int count = 1;
        while (stride > 0 && t + count < triangles) {
            const ImDrawIdx* next = idx + (t + count) * 3;
            if (next[0] != first[0] || next[1] != next[-1] ||
                static_cast<int>(next[2]) - static_cast<int>(next[1]) != stride) {
                break;
            }
            ++count;
        }
        if (count >= 3) Halve(idx + t * 3, first[0], first[1], stride, count);
        t += count;
    }
}

}  // namespace Engine
