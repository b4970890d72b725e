#pragma once
// Flying coins: up to maxCoins coin images, made once when the handler is created, fly from a
// screen point to the target widget and return to the free queue when they land. A request
// never makes coins; the ones no free coin is left for are dropped. The C key sends ten from
// the screen's origin (a designer's aid; S walks backwards on the keyboard joystick).
//
// Each request that sends a coin tells `counter` to wait for it and, when its first coin lands,
// lets the counter count and punch and runs onCoinsLanded (the coin sound), so the player hears
// and sees the coins arrive rather than the moment they were earned.
//
// Positions are screen units relative to the handler's own rectangle (the handler's object is
// meant to fill its canvas, so they are plain screen units). The coins are placed through their
// UiRect, whose anchor the handler sets to the bottom left of its rectangle. The target's
// centre is taken once, when the handler is created.

#include <cstdint>
#include <deque>
#include <glm/glm.hpp>
#include <memory>

#include "economy/feedback/CurrencyPopup.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/core/ResponseList.h"
#include "platform/tween/Ease.h"
#include "platform/ui/UiRect.h"

namespace GameAssets::Scripts {

class CurrencyMovementHandler final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.CurrencyMovementHandler")

    // The last handler created; nothing reads it.
    static inline Engine::Ref<CurrencyMovementHandler> Instance;

    void OnCreate() override;
    void OnUpdate() override;

    // Sends `amount` coins (as many as are free) from `position`, each scattered by up to
    // ±spread along x, each flying between minAnimDuration and maxAnimDuration seconds.
    void AddCoins(const glm::vec3& position, int32_t amount);
    // Sends coinsPerSend coins from a widget's centre (an object with a UiRect) or from where a
    // scene object stands on screen; an absent object sends none.
    void SendFrom(Engine::Ref<Engine::SceneObject> from);

    std::size_t FreeCoins() const { return coinsQueue.size(); }
    const glm::vec3& TargetPosition() const { return targetPosition; }

    Engine::TemplateRef animatedCoinTemplate;
    Engine::Ref<Engine::UiRect> target;
    int32_t maxCoins = 100;
    float minAnimDuration = 0.65f;
    float maxAnimDuration = 0.65f;
    Engine::Ease easeType = Engine::Ease::InBack;
    float spread = 50.0f;
    int32_t coinsPerSend = 5;
    // May stay empty.
    Engine::Ref<CurrencyPopup> counter;
    Engine::ResponseList<> onCoinsLanded;

private:
    // `firstToLand` is shared by the coins of one request: the first of them to land clears it
    // and tells the counter and onCoinsLanded.
    void Fly(Engine::SceneObject& coin, const glm::vec3& from, const std::shared_ptr<bool>& firstToLand);

    std::deque<Engine::Ref<Engine::SceneObject>> coinsQueue;
    glm::vec3 targetPosition{0.0f};
};

}  // namespace GameAssets::Scripts
