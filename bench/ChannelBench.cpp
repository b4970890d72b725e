// Raising a parameterless channel with 1, 10 and 100 callbacks, against a plain reverse loop over
// std::function (the floor) and Boost.Signals2, in the same run. A third reference adds to the
// floor only what every channel must do: skip callbacks whose target is gone and re-check the
// bound after each call (a callback may remove entries), so the gap above it is ours alone.

#include <benchmark/benchmark.h>

#include <boost/signals2/signal.hpp>
#include <functional>
#include <memory>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Runtime.h"

namespace {

// A callback target of the kind the game registers: an engine object with a method.
class Counter : public Engine::Object {
public:
    void Count() { benchmark::DoNotOptimize(++count); }
    long count = 0;
};

void ChannelRaise(benchmark::State& state) {
    Engine::Runtime runtime;
    Tessel::GameEvent channel;
    std::vector<std::unique_ptr<Counter>> counters;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        channel.AddListener(Engine::Action::Bind<&Counter::Count>(counters.back().get()));
    }
    for (auto _ : state) channel.Raise();
}

void FunctionLoopFloor(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<std::function<void()>> callbacks;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        Counter* c = counters.back().get();
        callbacks.emplace_back([c] { c->Count(); });
    }
    for (auto _ : state) {
        for (size_t i = callbacks.size(); i-- > 0;) callbacks[i]();
    }
}

void FunctionLoopWithLivenessCheck(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> counters;
    std::vector<std::pair<Engine::ObjectId, std::function<void()>>> callbacks;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        Counter* c = counters.back().get();
        callbacks.emplace_back(c->Id(), [c] { c->Count(); });
    }
    for (auto _ : state) {
        for (size_t i = callbacks.size(); i-- > 0;) {
            if (i >= callbacks.size()) continue;
            if (Engine::ObjectTable::IsAlive(callbacks[i].first)) callbacks[i].second();
        }
    }
}

void BoostSignals2(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> counters;
    boost::signals2::signal<void()> signal;
    for (int i = 0; i < state.range(0); ++i) {
        counters.push_back(std::make_unique<Counter>());
        Counter* c = counters.back().get();
        signal.connect([c] { c->Count(); });
    }
    for (auto _ : state) signal();
}

}  // namespace

BENCHMARK(ChannelRaise)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(FunctionLoopFloor)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(FunctionLoopWithLivenessCheck)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(BoostSignals2)->Arg(1)->Arg(10)->Arg(100);
BENCHMARK_MAIN();
