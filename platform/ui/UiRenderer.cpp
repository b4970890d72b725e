#include "platform/ui/UiRenderer.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/screen/Screen.h"
#include "platform/sdl/SdlLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ConvexFills.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextRimAtlas.h"
#include "platform/ui/UiGlBackend.h"
#include "platform/ui/UiRect.h"

namespace Engine {

namespace {

constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Pixel sizes the font is baked at; text is drawn from the smallest that is at least as large
// (downscaled glyphs stay sharp; only text above the largest is upscaled).
constexpr std::array<float, 4> BakedSizes{24.0f, 48.0f, 96.0f, 160.0f};
// A slider without an image on its object fills with the game's accent yellow.
constexpr glm::vec4 DefaultFill{1.0f, 0.78f, 0.2f, 1.0f};
// A widget at least this close to opaque (1 - alpha below it) hides its own shadow and base.
constexpr float CoverAlpha = 0.1f;
// The gloss at the top of a button's face.
constexpr float GlossAlpha = 0.23f;

ImU32 ToColor(const glm::vec4& c, float alpha = 1.0f) {
    const glm::vec4 v = glm::clamp(glm::vec4(c.r, c.g, c.b, c.a * alpha), 0.0f, 1.0f);
    return ImGui::ColorConvertFloat4ToU32(ImVec4(v.r, v.g, v.b, v.a));
}

glm::vec4 Darker(const glm::vec4& c, float factor) { return {glm::vec3(c) * factor, c.a}; }
glm::vec4 Lighter(const glm::vec4& c, float amount) {
    return {glm::vec3(c) + (1.0f - glm::vec3(c)) * amount, c.a};
}
glm::vec4 Greyed(const glm::vec4& c) {
    const float grey = glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f));
    return {glm::mix(glm::vec3(c), glm::vec3(grey), 0.75f) * 0.85f, c.a};
}
float Luminance(const glm::vec4& c) { return glm::dot(glm::vec3(c), glm::vec3(0.3f, 0.59f, 0.11f)); }

// Where a widget's screen-unit points go: the canvas placement and the scales of the objects
// above it (each scaling about its own pivot), as p * scale + offset.
struct Placement {
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    float alpha = 1.0f;

    glm::vec2 Apply(const glm::vec2& p) const { return p * scale + offset; }
    Rect Apply(const Rect& r) const {
        const glm::vec2 a = Apply(r.Min);
        const glm::vec2 b = Apply(r.Max);
        return {glm::min(a, b), glm::max(a, b)};
    }
    float Uniform() const { return std::min(std::abs(scale.x), std::abs(scale.y)); }
};

// A rectangle in ImGui's pixel space: top-left origin, +Y down.
struct PixelRect {
    ImVec2 min;
    ImVec2 max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    PixelRect Offset(float dx, float dy) const {
        return {{min.x + dx, min.y + dy}, {max.x + dx, max.y + dy}};
    }
};

}  // namespace

struct UiRenderer::State {
    SDL_Window* window = nullptr;
    ImGuiContext* context = nullptr;
    std::vector<std::pair<float, ImFont*>> fonts;  // by baked pixel size, ascending
    std::unique_ptr<UiGlBackend> backend;
    std::unique_ptr<TextRimAtlas> rims;
    Uint64 lastCounter = 0;
    std::optional<glm::vec2> mouse;  // as a fraction of the window, while over it

    // Per frame.
    ImDrawList* list = nullptr;
    glm::vec2 drawable{0.0f};
    std::optional<glm::vec2> mouseUnits;  // in finger units
    // Per canvas: its units on the drawable.
    ScreenMapping mapping;
    float unitScale = 1.0f;  // pixels per unit
    Rect canvasRect;
    Rect safeRect;
    // An image at least this large is a backdrop; only screen-space canvases have them.
    glm::vec2 backdropSize{0.0f};
    std::vector<Finger> fingers;

    ImVec2 ToPixels(const glm::vec2& p) const {
        const glm::vec2 pixel = mapping.ToPixels(p);
        return {pixel.x, pixel.y};
    }
    void UseMapping(ScreenMatch match) {
        mapping = ScreenMapping{drawable, match};
        unitScale = mapping.Scale();
    }
    PixelRect ToPixels(const Rect& r) const {
        const ImVec2 topLeft = ToPixels(glm::vec2(r.Min.x, r.Max.y));
        const ImVec2 bottomRight = ToPixels(glm::vec2(r.Max.x, r.Min.y));
        return {topLeft, bottomRight};
    }

    ImFont* FontFor(float pixelSize) const {
        for (const auto& [size, font] : fonts) {
            if (size >= pixelSize) return font;
        }
        return fonts.back().second;
    }

    void DrawCanvas(const Canvas& canvas, const glm::vec2& origin);
    void DrawFlatCanvas(const Canvas& canvas, const Camera& camera);
    void DrawObject(const SceneObject& object, const Canvas& canvas, const Rect& parentRect,
                    Placement placement);
    void DrawImage(const Image& image, const Button* button, const Rect& rect, const Placement& placement);
    void DrawIcon(ImageIcon icon, const PixelRect& px, const glm::vec4& color, float alpha);
    void DrawSlider(const Slider& slider, const Image* image, const Rect& rect, const Placement& placement);
    void DrawLabel(const TextLabel& label, const Rect& rect, const Placement& placement);
    void DrawJoystick(const Joystick& joystick);
    bool IsPressed(const Rect& rect) const;
};

UiRenderer::UiRenderer(SDL_Window* window, void* /*glContext*/) : state(std::make_unique<State>()) {
    state->window = window;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    state->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(state->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    // Thick lines fade their edges with geometry rather than with texels of the font atlas, so
    // the outlines of widgets, drawn without a texture, keep their soft edges.
    ImGui::GetStyle().AntiAliasedLinesUseTex = false;

    if (std::filesystem::exists(FontFile)) {
        for (const float size : BakedSizes) {
            ImFontConfig config;
            // Oversampling only pays off for small glyphs; large ones would just bloat the atlas.
            config.OversampleH = size < 40.0f ? 2 : 1;
            config.OversampleV = 1;
            state->fonts.emplace_back(size, io.Fonts->AddFontFromFileTTF(FontFile, size, &config));
        }
    } else {
        Log::Warning(std::string("UI font '") + FontFile + "' is missing; labels use ImGui's built-in font");
        state->fonts.emplace_back(13.0f, io.Fonts->AddFontDefault());
    }
    io.Fonts->Build();
    state->backend = std::make_unique<UiGlBackend>(*io.Fonts);
    state->rims = std::make_unique<TextRimAtlas>(*io.Fonts);
    state->backend->DrawAsRimmedText(state->rims->Texture());
    // Both keep what they need of the atlas; its CPU copy is several megabytes.
    io.Fonts->ClearTexData();
    state->lastCounter = Sdl().GetPerformanceCounter();
    ImGui::SetCurrentContext(previous ? previous : state->context);
}

UiRenderer::~UiRenderer() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state->context);
    state->rims.reset();
    state->backend.reset();
    ImGui::DestroyContext(state->context);
    ImGui::SetCurrentContext(previous != state->context ? previous : nullptr);
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    int width = 0;
    int height = 0;
    if (state->window) Sdl().GetWindowSize(state->window, &width, &height);
    if (width <= 0 || height <= 0) return;
    if (event.type == SDL_MOUSEMOTION) {
        state->mouse = glm::vec2(event.motion.x, event.motion.y) / glm::vec2(width, height);
    } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) {
        state->mouse.reset();
    }
}

void UiRenderer::Draw(const glm::ivec2& drawableSize) {
    if (drawableSize.x <= 0 || drawableSize.y <= 0 || !Runtime::Exists()) return;
    ImGuiContext* previous = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(state->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(drawableSize.x), static_cast<float>(drawableSize.y));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    const Uint64 now = Sdl().GetPerformanceCounter();
    const double elapsed =
        static_cast<double>(now - state->lastCounter) / static_cast<double>(Sdl().GetPerformanceFrequency());
    io.DeltaTime = static_cast<float>(std::clamp(elapsed, 1e-4, 0.25));
    state->lastCounter = now;

    ImGui::NewFrame();
    state->list = ImGui::GetBackgroundDrawList();
    state->drawable = glm::vec2(drawableSize);
    state->UseMapping(ScreenMatch::Smaller);
    state->mouseUnits.reset();
    if (const std::optional<glm::vec2>& mouse = state->mouse)
        state->mouseUnits = state->mapping.ToUnits(*mouse * state->drawable);
    state->fingers = Input::Current().Fingers();

    Runtime& runtime = Runtime::Current();
    const std::vector<Canvas*> canvases = runtime.FindAll<Canvas>(false);
    if (const Camera* camera = Camera::Main()) {
        struct WorldCanvas {
            const Canvas* canvas;
            glm::vec3 projected;
        };
        std::vector<WorldCanvas> labels;
        for (const Canvas* canvas : canvases) {
            if (canvas->RenderMode != CanvasRenderMode::WorldSpace || !canvas->IsActiveAndEnabled()) continue;
            const glm::vec3 projected =
                camera->WorldToScreenPoint(canvas->GetTransform().Position(), state->drawable);
            if (projected.z < camera->NearClip) continue;  // behind the camera
            labels.push_back({canvas, projected});
        }
        std::stable_sort(labels.begin(), labels.end(), [](const WorldCanvas& a, const WorldCanvas& b) {
            if (a.canvas->SortingOrder != b.canvas->SortingOrder)
                return a.canvas->SortingOrder < b.canvas->SortingOrder;
            return a.projected.z > b.projected.z;
        });
        state->UseMapping(ScreenMatch::Smaller);
        for (const WorldCanvas& label : labels) {
            if (label.canvas->Billboard) {
                const glm::vec2 centre = glm::vec2(label.projected) / state->unitScale;
                state->DrawCanvas(*label.canvas, centre - label.canvas->Size() * 0.5f);
            } else {
                state->DrawFlatCanvas(*label.canvas, *camera);
            }
        }
    }
    for (const Canvas* canvas : canvases) {
        // A canvas nested in another is drawn with its parent's widgets.
        const SceneObject* parent = canvas->Owner().Parent();
        if (canvas->RenderMode != CanvasRenderMode::ScreenSpace || !canvas->IsActiveAndEnabled() ||
            (parent && Canvas::Of(*parent))) {
            continue;
        }
        state->UseMapping(canvas->Match);
        state->DrawCanvas(*canvas, glm::vec2(0.0f));
    }
    // Joysticks work in finger units.
    state->UseMapping(ScreenMatch::Smaller);
    for (const Joystick* joystick : runtime.FindAll<Joystick>(false)) {
        if (!joystick->IsActiveAndEnabled() || !joystick->IsHeld()) continue;
        state->list->PushTextureID(UiGlBackend::Solid());
        state->DrawJoystick(*joystick);
        state->list->PopTextureID();
    }

    ImGui::Render();
    for (int n = 0; n < ImGui::GetDrawData()->CmdListsCount; ++n)
        CompactFans(*ImGui::GetDrawData()->CmdLists[n]);
    // ImGui smooths its own edges with a faded fringe, so the widgets look the same without
    // multisampling, and a software renderer then blends each pixel once instead of per sample.
    {
        const Gl::SingleSampled singleSampled;
        state->backend->Render(*ImGui::GetDrawData());
    }
    state->list = nullptr;
    ImGui::SetCurrentContext(previous ? previous : state->context);
}

void UiRenderer::State::DrawCanvas(const Canvas& canvas, const glm::vec2& origin) {
    Placement placement;
    placement.offset = origin;
    // Groups above the canvas count too; the canvas's own are counted by DrawObject.
    const SceneObject* parent = canvas.Owner().Parent();
    placement.alpha = parent ? CanvasGroup::EffectiveAlpha(*parent) : 1.0f;
    canvasRect = canvas.FullRect();
    safeRect = canvas.SafeRect();
    backdropSize =
        canvas.RenderMode == CanvasRenderMode::ScreenSpace ? canvasRect.Size() * 0.98f : glm::vec2(FLT_MAX);
    DrawObject(canvas.Owner(), canvas, canvasRect, placement);
}

void UiRenderer::State::DrawFlatCanvas(const Canvas& canvas, const Camera& camera) {
    // The canvas is drawn as if on the screen, centred on the units' origin; then each vertex is
    // carried from there onto the canvas's plane in the world and projected through the camera.
    // Every triangle stays flat, so a label small beside the view's depth reads as painted on.
    const Transform& transform = canvas.GetTransform();
    const glm::vec3 centre = transform.Position();
    const glm::vec3 right = transform.Right() * canvas.WorldScale;
    const glm::vec3 up = transform.Up() * canvas.WorldScale;
    const glm::vec2 half = canvas.Size() * 0.5f;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        const glm::vec3 world = centre + right * (corner.x * half.x) + up * (corner.y * half.y);
        if (camera.WorldToScreenPoint(world, drawable).z < camera.NearClip)
            return;  // partly behind the camera
    }
    const int first = list->VtxBuffer.Size;
    DrawCanvas(canvas, -half);
    for (int i = first; i < list->VtxBuffer.Size; ++i) {
        ImDrawVert& vertex = list->VtxBuffer[i];
        const glm::vec2 units = mapping.ToUnits({vertex.pos.x, vertex.pos.y});
        const glm::vec3 projected =
            camera.WorldToScreenPoint(centre + right * units.x + up * units.y, drawable);
        vertex.pos = ToPixels(glm::vec2(projected) / unitScale);
    }
}

void UiRenderer::State::DrawObject(const SceneObject& object, const Canvas& canvas, const Rect& parentRect,
                                   Placement placement) {
    if (!object.ActiveInHierarchy()) return;
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->Enabled()) placement.alpha *= group->Alpha();
    }
    // An invisible group hides everything below it.
    if (placement.alpha <= 0.001f) return;

    // A widget without a UiRect fills its parent's rectangle; the canvas object fills the canvas.
    Rect rect = parentRect;
    const UiRect* layout = object.GetComponent<UiRect>();
    if (object.GetComponent<Canvas>() == &canvas) {
        rect = canvasRect;
    } else if (layout) {
        rect = layout->PlaceIn(parentRect, safeRect);
    }
    const glm::vec3 scale = object.GetTransform().LocalScale();
    if (scale.x != 1.0f || scale.y != 1.0f) {
        const glm::vec2 pivot = rect.Min + rect.Size() * (layout ? layout->Pivot : glm::vec2(0.5f));
        const glm::vec2 s(scale.x, scale.y);
        placement.offset += pivot * (1.0f - s) * placement.scale;
        placement.scale *= s;
    }
    if (placement.scale.x == 0.0f || placement.scale.y == 0.0f) return;

    const Image* image = nullptr;
    const Slider* slider = nullptr;
    const Button* button = nullptr;
    std::vector<const TextLabel*> labels;
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        if (auto* i = dynamic_cast<const Image*>(component.get())) image = image ? image : i;
        if (auto* s = dynamic_cast<const Slider*>(component.get())) slider = slider ? slider : s;
        if (auto* b = dynamic_cast<const Button*>(component.get())) button = button ? button : b;
        if (auto* l = dynamic_cast<const TextLabel*>(component.get())) labels.push_back(l);
    }
    // A slider takes its object's image as its fill colour.
    if (slider || image) {
        list->PushTextureID(UiGlBackend::Solid());
        if (slider) {
            DrawSlider(*slider, image, rect, placement);
        } else {
            DrawImage(*image, button, rect, placement);
        }
        list->PopTextureID();
    }
    for (const TextLabel* label : labels) DrawLabel(*label, rect, placement);

    for (const SceneObject* child : object.Children()) DrawObject(*child, canvas, rect, placement);
}

bool UiRenderer::State::IsPressed(const Rect& rect) const {
    for (const Finger& finger : fingers) {
        if (!finger.Up && rect.Contains(finger.ScreenPosition) && rect.Contains(finger.StartScreenPosition))
            return true;
    }
    return false;
}

void UiRenderer::State::DrawImage(const Image& image, const Button* button, const Rect& rect,
                                  const Placement& placement) {
    const float alpha = placement.alpha * image.Color.a;
    if (alpha <= 0.001f) return;
    const Rect placed = placement.Apply(rect);
    const PixelRect px = ToPixels(placed);
    glm::vec4 color{glm::vec3(image.Color), 1.0f};
    if (image.Icon != ImageIcon::None) {
        DrawIcon(image.Icon, px, color, alpha);
        return;
    }

    // An image over (nearly) the whole screen is a backdrop: square, with a gentle top-to-bottom
    // shade instead of a frame.
    const glm::vec2 size = placed.Size();
    if (size.x >= backdropSize.x && size.y >= backdropSize.y) {
        const ImU32 top = ToColor(Lighter(color, 0.08f), alpha);
        const ImU32 bottom = ToColor(Darker(color, 0.6f), alpha * 1.15f);
        list->AddRectFilledMultiColor(px.min, px.max, top, top, bottom, bottom);
        return;
    }

    const float shortSide = std::min(px.Width(), px.Height());
    const float rounding = std::min(shortSide * 0.24f, 44.0f * unitScale);
    const float depth = button ? std::clamp(px.Height() * 0.08f, 4.0f * unitScale, 14.0f * unitScale) : 0.0f;
    // What the widget covers nearly opaquely hides what lies under it; only the part of a layer
    // below the cover's straight sides is drawn, since under a software renderer every blended
    // pixel is paid for.
    const bool covers = 1.0f - alpha < CoverAlpha;
    const auto under = [&](const PixelRect& layer, float coverBottom, ImU32 colour) {
        // The strip starts where the cover's bottom corners begin to round, below the layer's
        // own top corners, so it is the layer's lower part with the layer's bottom corners.
        const float from = coverBottom - rounding;
        if (covers && from >= layer.min.y + rounding) {
            if (from < layer.max.y) {
                list->AddRectFilled({layer.min.x, from}, layer.max, colour, rounding,
                                    ImDrawFlags_RoundCornersBottom);
            }
            return;
        }
        list->AddRectFilled(layer.min, layer.max, colour, rounding);
    };
    if (shortSide >= 12.0f * unitScale) {
        const float drop = std::max(depth, 6.0f * unitScale) + 4.0f * unitScale;
        under(px.Offset(0.0f, drop), px.max.y + depth, ToColor({0, 0, 0, 0.22f}, alpha));
    }
    if (!button) {
        list->AddRectFilled(px.min, px.max, ToColor(color, alpha), rounding);
        return;
    }

    // A button is a raised face on a darker base; pressing sinks the face onto it.
    const bool clickable = button->CanBeClicked();
    if (!clickable) color = Greyed(color);
    const bool pressed = clickable && IsPressed(placed);
    const bool hovered =
        clickable && !pressed && fingers.empty() && mouseUnits && placed.Contains(*mouseUnits);
    if (hovered) color = Lighter(color, 0.12f);
    if (pressed) color = Darker(color, 0.92f);

    const PixelRect face = pressed ? px.Offset(0.0f, depth) : px;
    under(px.Offset(0.0f, depth), face.max.y, ToColor(Darker(color, 0.68f), alpha));
    list->AddRectFilled(face.min, face.max, ToColor(color, alpha), rounding);
    // A gloss over the upper half of the face that fades out downwards: even down to a fifth of
    // the face, then a gradient to nothing at the half, as ImGui has no rounded gradient.
    const float inset = std::max(2.0f, shortSide * 0.05f);
    const float left = face.min.x + inset;
    const float right = face.max.x - inset;
    const float top = face.min.y + inset * 0.6f;
    const float even = face.min.y + face.Height() * 0.2f;
    const float end = face.min.y + face.Height() * 0.5f;
    if (right <= left || even <= top) return;
    const ImU32 shine = ToColor({1, 1, 1, GlossAlpha}, alpha);
    list->AddRectFilled({left, top}, {right, even}, shine, std::max(0.0f, rounding - inset),
                        ImDrawFlags_RoundCornersTop);
    const ImU32 clear = ToColor({1, 1, 1, 0.0f}, alpha);
    list->AddRectFilledMultiColor({left, even}, {right, end}, shine, shine, clear, clear);
}

void UiRenderer::State::DrawIcon(ImageIcon icon, const PixelRect& px, const glm::vec4& color, float alpha) {
    const float side = std::min(px.Width(), px.Height());
    const ImVec2 c{(px.min.x + px.max.x) * 0.5f, (px.min.y + px.max.y) * 0.5f};
    const ImU32 fill = ToColor(color, alpha);
    // A soft dark rim (drawn first, a little larger) keeps a light icon readable on any ground.
    const ImU32 rim = ToColor({glm::vec3(color) * 0.15f, 0.45f}, alpha);
    const auto at = [&](float x, float y) { return ImVec2{c.x + x * side, c.y + y * side}; };
    if (icon == ImageIcon::Coin) {
        // The icon's colour is the coin's gold: the rim darker, the face lighter, a thin ring
        // struck into the face and a shine at its upper left, so it reads as round metal.
        const float radius = side * 0.5f;
        const int segments = std::clamp(static_cast<int>(radius * 0.8f), 16, 48);
        list->AddCircleFilled({c.x, c.y + side * 0.06f}, radius, ToColor({0, 0, 0, 0.25f}, alpha), segments);
        list->AddCircleFilled(c, radius, ToColor(Darker(color, 0.72f), alpha), segments);
        list->AddCircleFilled(c, radius * 0.8f, fill, segments);
        list->AddCircle(c, radius * 0.58f, ToColor(Darker(color, 0.82f), alpha), segments,
                        std::max(1.0f, side * 0.05f));
        list->AddCircleFilled({c.x - radius * 0.3f, c.y - radius * 0.3f}, radius * 0.17f,
                              ToColor(Lighter(color, 0.7f), alpha * 0.9f), 12);
        return;
    }
    if (icon == ImageIcon::Restart) {
        // Clockwise from just right of the top round to just left of it, the head at the end.
        const float radius = side * 0.32f;
        const float thickness = side * 0.11f;
        const float start = -1.5708f + 0.55f;
        const float end = start + 6.2832f - 1.3f;
        const ImVec2 tip{c.x + radius * std::cos(end), c.y + radius * std::sin(end)};
        const ImVec2 tangent{-std::sin(end), std::cos(end)};
        const ImVec2 normal{std::cos(end), std::sin(end)};
        const float head = side * 0.17f;
        const auto point = [&](float along, float across) {
            return ImVec2{tip.x + tangent.x * along + normal.x * across,
                          tip.y + tangent.y * along + normal.y * across};
        };
        for (const auto& [colour, grow] : {std::pair{rim, side * 0.03f}, std::pair{fill, 0.0f}}) {
            list->PathArcTo(c, radius, start, end, 40);
            list->PathStroke(colour, ImDrawFlags_None, thickness + 2.0f * grow);
            // Clockwise on the screen, as ImGui's soft edge expects: the other way round the edge
            // would fall inside the head and leave it hard wherever nothing multisamples it.
            list->AddTriangleFilled(point(head * 0.9f + grow, 0.0f),
                                    point(-head * 0.25f, -head * 0.85f - grow),
                                    point(-head * 0.25f, head * 0.85f + grow), colour);
        }
        return;
    }
    if (icon == ImageIcon::Padlock) {
        // A shackle arched over a rounded body with a keyhole.
        for (const auto& [colour, grow] : {std::pair{rim, side * 0.04f}, std::pair{fill, 0.0f}}) {
            list->PathLineTo(at(-0.2f, 0.02f));
            list->PathArcTo(at(0.0f, -0.12f), side * 0.2f, 3.1416f, 6.2832f, 24);
            list->PathLineTo(at(0.2f, 0.02f));
            list->PathStroke(colour, ImDrawFlags_None, side * 0.1f + 2.0f * grow);
            list->AddRectFilled(ImVec2{c.x - side * 0.32f - grow, c.y - side * 0.02f - grow},
                                ImVec2{c.x + side * 0.32f + grow, c.y + side * 0.44f + grow}, colour,
                                side * 0.08f + grow);
        }
        list->AddCircleFilled(at(0.0f, 0.17f), side * 0.06f, rim, 12);
        list->AddRectFilled(at(-0.025f, 0.17f), at(0.025f, 0.3f), rim);
        return;
    }
    if (icon == ImageIcon::Arrow) {
        // A shaft down to a wide head whose tip is the bottom centre.
        for (const auto& [colour, grow] : {std::pair{rim, 0.04f}, std::pair{fill, 0.0f}}) {
            list->AddRectFilled(at(-0.13f - grow, -0.5f - grow), at(0.13f + grow, 0.02f), colour,
                                side * 0.05f);
            list->AddTriangleFilled(at(-0.42f - grow * 1.6f, -0.04f - grow),
                                    at(0.42f + grow * 1.6f, -0.04f - grow), at(0.0f, 0.5f + grow * 1.4f),
                                    colour);
        }
        return;
    }
    // A pointing hand: the index finger up from a rounded palm, the thumb to its left.
    for (const auto& [colour, grow] : {std::pair{rim, 0.03f}, std::pair{fill, 0.0f}}) {
        const auto box = [&, &colour = colour, &grow = grow](float x0, float y0, float x1, float y1,
                                                             float round) {
            list->AddRectFilled(at(x0 - grow, y0 - grow), at(x1 + grow, y1 + grow), colour,
                                (round + grow) * side);
        };
        box(-0.07f, -0.46f, 0.09f, 0.08f, 0.08f);   // index finger
        box(-0.20f, -0.02f, 0.30f, 0.42f, 0.12f);   // palm and folded fingers
        box(-0.33f, -0.02f, -0.12f, 0.20f, 0.09f);  // thumb
    }
}

void UiRenderer::State::DrawSlider(const Slider& slider, const Image* image, const Rect& rect,
                                   const Placement& placement) {
    const glm::vec4 fillColor = image ? image->Color : DefaultFill;
    const float alpha = placement.alpha * fillColor.a;
    if (alpha <= 0.001f) return;
    const PixelRect px = ToPixels(placement.Apply(rect));
    const bool horizontal = px.Width() >= px.Height();
    const float thickness = horizontal ? px.Height() : px.Width();
    const float rounding = thickness * 0.5f;
    const glm::vec4 opaqueFill{glm::vec3(fillColor), 1.0f};

    list->AddRectFilled(px.Offset(0.0f, 3.0f * unitScale).min, px.Offset(0.0f, 3.0f * unitScale).max,
                        ToColor({0, 0, 0, 0.18f}, alpha), rounding);
    list->AddRectFilled(px.min, px.max, ToColor({glm::vec3(opaqueFill) * 0.25f, 0.7f}, alpha), rounding);

    const float inset = std::max(2.0f, thickness * 0.12f);
    const PixelRect inner{{px.min.x + inset, px.min.y + inset}, {px.max.x - inset, px.max.y - inset}};
    const float t = slider.NormalizedValue();
    PixelRect fill = inner;
    if (horizontal) {
        fill.max.x = inner.min.x + inner.Width() * t;
    } else {
        fill.min.y = inner.max.y - inner.Height() * t;  // vertical sliders fill from the bottom
    }
    if (t > 0.0f && fill.Width() > 0.0f && fill.Height() > 0.0f) {
        list->AddRectFilled(fill.min, fill.max, ToColor(opaqueFill, alpha), rounding - inset);
        const ImVec2 shineMax{fill.max.x, fill.min.y + fill.Height() * 0.45f};
        if (horizontal && fill.Width() > rounding) {
            list->AddRectFilled(fill.min, shineMax, ToColor({1, 1, 1, 0.25f}, alpha), rounding - inset,
                                ImDrawFlags_RoundCornersTop);
        }
    }

    // The knob rides the end of the fill, kept inside the track.
    const float radius = thickness * 0.62f;
    ImVec2 centre;
    if (horizontal) {
        const float x =
            std::clamp(inner.min.x + inner.Width() * t, px.min.x + radius * 0.5f, px.max.x - radius * 0.5f);
        centre = {x, (px.min.y + px.max.y) * 0.5f};
    } else {
        const float y =
            std::clamp(inner.max.y - inner.Height() * t, px.min.y + radius * 0.5f, px.max.y - radius * 0.5f);
        centre = {(px.min.x + px.max.x) * 0.5f, y};
    }
    list->AddCircleFilled({centre.x, centre.y + 3.0f * unitScale}, radius, ToColor({0, 0, 0, 0.25f}, alpha),
                          32);
    list->AddCircleFilled(centre, radius, ToColor({1, 1, 1, 1}, alpha), 32);
    list->AddCircle(centre, radius * 0.78f, ToColor(opaqueFill, alpha), 32, std::max(1.5f, radius * 0.16f));
}

void UiRenderer::State::DrawLabel(const TextLabel& label, const Rect& rect, const Placement& placement) {
    const std::string& text = label.Text();
    if (text.empty() || placement.alpha * label.Color.a <= 0.001f) return;
    std::vector<RichTextRun> runs;
    if (dynamic_cast<const RichLabel*>(&label)) {
        runs = ParseRichText(text, label.Color);
    } else {
        runs.push_back({text, label.Color, false});
    }

    // Cut the runs into lines.
    struct Piece {
        std::string_view text;
        const RichTextRun* run;
    };
    std::vector<std::vector<Piece>> lines(1);
    for (const RichTextRun& run : runs) {
        std::string_view rest = run.Text;
        for (size_t br = rest.find('\n'); br != std::string_view::npos; br = rest.find('\n')) {
            if (br > 0) lines.back().push_back({rest.substr(0, br), &run});
            lines.emplace_back();
            rest.remove_prefix(br + 1);
        }
        if (!rest.empty()) lines.back().push_back({rest, &run});
    }

    const PixelRect px = ToPixels(placement.Apply(rect));
    float size = label.FontSize * unitScale * placement.Uniform();
    if (size < 1.0f) return;
    ImFont* font = FontFor(size);
    const auto lineWidth = [&](const std::vector<Piece>& line, float at) {
        float width = 0.0f;
        for (const Piece& piece : line) {
            width += font->CalcTextSizeA(at, FLT_MAX, 0.0f, piece.text.data(),
                                         piece.text.data() + piece.text.size())
                         .x;
        }
        return width;
    };
    // Text that would overflow its rectangle is shrunk to fit it, never grown.
    float widest = 0.0f;
    for (const auto& line : lines) widest = std::max(widest, lineWidth(line, size));
    const float lineHeight = size * 1.1f;
    float fit = 1.0f;
    if (widest > px.Width() && widest > 0.0f) fit = std::min(fit, px.Width() / widest);
    const float height = lineHeight * static_cast<float>(lines.size());
    if (height > px.Height() && height > 0.0f) fit = std::min(fit, px.Height() / height);
    if (fit < 1.0f) {
        size *= fit;
        font = FontFor(size);
    }

    const float totalHeight = size * 1.1f * static_cast<float>(lines.size());
    float y = (px.min.y + px.max.y) * 0.5f - totalHeight * 0.5f;
    for (const auto& line : lines) {
        float x = (px.min.x + px.max.x) * 0.5f - lineWidth(line, size) * 0.5f;
        for (const Piece& piece : line) {
            const char* begin = piece.text.data();
            const char* end = begin + piece.text.size();
            const glm::vec4& color = piece.run->Color;
            const float alpha = placement.alpha * color.a;
            // Light text gets a dark rim and a drop shadow.
            const ImU32 fill = ToColor({glm::vec3(color), 1.0f}, alpha);
            if (Luminance(color) > 0.55f) {
                rims->Draw(*list, *font, size, {x, y}, glm::vec3(color), alpha, begin, end);
            } else {
                list->AddText(font, size, {x, y}, fill, begin, end);
            }
            // Everything is set in the bold face already; <b> thickens it further.
            if (piece.run->Bold)
                list->AddText(font, size, {x + std::max(1.0f, size * 0.03f), y}, fill, begin, end);
            x += font->CalcTextSizeA(size, FLT_MAX, 0.0f, begin, end).x;
        }
        y += size * 1.1f;
    }
}

void UiRenderer::State::DrawJoystick(const Joystick& joystick) {
    const ImVec2 origin = ToPixels(joystick.Origin());
    const float range = joystick.HandleRange * unitScale;
    const float knobRadius = range * 0.42f;
    // The knob's centre travels the range less its own radius, so at full deflection its edge
    // meets the ring's and never crosses it.
    const glm::vec2 deflection = joystick.Direction() * joystick.HandleRange * (1.0f - 0.42f);
    const ImVec2 knob = ToPixels(joystick.Origin() + deflection);
    list->AddCircleFilled(origin, range, ToColor({0, 0, 0, 0.18f}), 48);
    list->AddCircle(origin, range, ToColor({1, 1, 1, 0.45f}), 48, std::max(2.0f, range * 0.04f));
    list->AddCircleFilled({knob.x, knob.y + range * 0.04f}, knobRadius, ToColor({0, 0, 0, 0.25f}), 40);
    list->AddCircleFilled(knob, knobRadius, ToColor({1, 1, 1, 0.85f}), 40);
}

}  // namespace Engine
