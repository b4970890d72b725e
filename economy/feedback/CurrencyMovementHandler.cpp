/*
 * Coins circulate between a queue and the screen: OnCreate fills the queue with inactive copies of
 * the template, AddCoins takes them from its front, and the landing callback in Fly hides each one
 * and puts it back at the end. SendFrom only works out a start point in the handler's own
 * coordinates and passes it to AddCoins. OnCreate has to run before a request, because it makes
 * the coins and measures the target.
 */
#include "economy/feedback/CurrencyMovementHandler.h"

#include <string_view>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/screen/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view DebugKey = "C";

// The bottom left of the rectangle that children of `object` are placed in.
glm::vec2 OriginOf(const Engine::SceneObject& object) {
    const Engine::UiRect* rect = object.GetComponent<Engine::UiRect>();
    return rect ? rect->ScreenRect().Min : glm::vec2(0.0f);
}

}  // namespace

void CurrencyMovementHandler::OnCreate() {
    Instance = this;
    // Both rectangles are in screen units, so the subtraction gives a point relative to the
    // handler: a target centre at (900, 600) with the handler's origin at (100, 50) becomes (800,
    // 550).
    const glm::vec2 centre = target->ScreenRect().Center() - OriginOf(Owner());
    targetPosition = {centre, 0.0f};
    auto& templates = Engine::Runtime::Current().Service<Engine::TemplateLibrary>();
    for (int32_t i = 0; i < maxCoins; ++i) {
        Engine::SceneObject& coin = templates.Instantiate(animatedCoinTemplate, Owner().GetScene(), &Owner());
        coin.SetActive(false);
        coinsQueue.emplace_back(coin);
    }
}

void CurrencyMovementHandler::OnUpdate() {
    if (Engine::Input::Current().GetKeyDown(DebugKey)) AddCoins({0.0f, 0.0f, 0.0f}, 10);
}

void CurrencyMovementHandler::AddCoins(const glm::vec3& position, int32_t amount) {
    Engine::Random& random = Engine::Runtime::Current().Rng();
    // The flag is held by shared pointer because the landing callbacks run after this call has
    // returned. Of five coins, the first to land finds true and clears it; the other four find
    // false.
    auto firstToLand = std::make_shared<bool>(true);
    bool sent = false;
    for (int32_t i = 0; i < amount; ++i) {
        if (coinsQueue.empty()) continue;
        Engine::Ref<Engine::SceneObject> coin = coinsQueue.front();
        coinsQueue.pop_front();
        coin->SetActive(true);
        Fly(*coin, position + glm::vec3(random.Range(-spread, spread), 0.0f, 0.0f), firstToLand);
        sent = true;
    }
    // One wait per request, not per coin, to match the single CoinsLanded that its first landing
    // sends. A request that found the queue empty must not wait, since no landing would ever end
    // it.
    if (sent && counter) counter->AwaitCoins();
}

void CurrencyMovementHandler::SendFrom(Engine::Ref<Engine::SceneObject> from) {
    if (!from) return;
    const glm::vec2 origin = OriginOf(Owner());
    if (const Engine::UiRect* widget = from->GetComponent<Engine::UiRect>()) {
        AddCoins({widget->ScreenRect().Center() - origin, 0.0f}, coinsPerSend);
        return;
    }
    const Engine::Camera* camera = Engine::Camera::Main();
    if (!camera) return;
    const Engine::Canvas* canvas = Engine::Canvas::Of(Owner());
    const glm::vec2 canvasSize = canvas ? canvas->Size() : Engine::ReferenceResolution;
    const glm::vec3 screen = camera->WorldToScreenPoint(from->GetTransform().Position(), canvasSize);
    AddCoins({glm::vec2(screen) - origin, 0.0f}, coinsPerSend);
}

void CurrencyMovementHandler::Fly(Engine::SceneObject& coin, const glm::vec3& from,
                                  const std::shared_ptr<bool>& firstToLand) {
    Engine::UiRect* rect = coin.GetComponent<Engine::UiRect>();
    if (!rect) throw Engine::MissingReferenceError("The flying coin '" + coin.Path() + "' has no UiRect");
    rect->Anchor = glm::vec2(0.0f);
    rect->Position = glm::vec2(from);
    const float duration = Engine::Runtime::Current().Rng().Range(minAnimDuration, maxAnimDuration);
    const glm::vec2 start(from);
    const glm::vec2 end(targetPosition);
    Engine::Ref<Engine::SceneObject> flying(&coin);
    // With InBack easing t dips below 0 at first, and the formula follows it, so a coin backs away
    // from the target before flying to it.
    Engine::Tweens::Float(0.0f, 1.0f, duration,
                          [rect, start, end](float t) { rect->Position = start + (end - start) * t; })
        .SetEase(easeType)
        .SetLink(coin)
        .OnComplete([this, flying, firstToLand] {
            // The coin is free again before the counter and the listeners hear of the landing, so
            // a listener that sends coins can already reuse it.
            flying->SetActive(false);
            coinsQueue.push_back(flying);
            if (!*firstToLand) return;
            *firstToLand = false;
            if (counter) counter->CoinsLanded();
            onCoinsLanded.Invoke();
        });
}

}  // namespace GameAssets::Scripts
