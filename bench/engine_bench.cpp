// The frame's hot paths: Update dispatch and the scheduler.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"

using namespace engine;

namespace {

class Ticker : public Behaviour {
public:
    void Update() override { ++ticks; }
    void Tick() { ++ticks; }
    static void Operations(OperationList<Ticker>& operations) {
        operations.Add("Tick", &Ticker::Tick);
    }
    Coroutine Sleep(double seconds) { co_await Wait(seconds); }
    int ticks = 0;
};

// Leaves every frame callback empty, as most of a level's behaviours do.
class Quiet : public Behaviour {};

// A loaded scene of `count` objects, each with one behaviour: a Ticker on every
// `tickerEvery`-th, a Quiet on the others.
struct TickerScene {
    explicit TickerScene(int count, int tickerEvery = 1) {
        Log::SetEcho(false);
        ComponentRegistry::Instance().Register<Ticker>("Ticker");
        engine.AddScene({"Bench", 0, [count, tickerEvery](Scene& scene, std::string&) {
                             for (int i = 0; i < count; ++i) {
                                 GameObject* object = scene.CreateHeldObject("T");
                                 if (i % tickerEvery == 0) {
                                     object->AddComponent<Ticker>();
                                 } else {
                                     object->AddComponent<Quiet>();
                                 }
                             }
                             return true;
                         }});
        engine.LoadNow(0);
        engine.RunFrame(1.0 / 60.0);  // runs Start
        for (GameObject* object : engine.activeScene().objects()) {
            if (auto* ticker = object->GetComponent<Ticker>()) {
                tickers.push_back(ticker);
            }
        }
    }
    Engine engine;
    std::vector<Behaviour*> tickers;
};

void BM_UpdateDispatch_Engine(benchmark::State& state) {
    TickerScene world(static_cast<int>(state.range(0)));
    Scene& scene = world.engine.activeScene();
    for (auto _ : state) {
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch_Engine)->Arg(10000);

// The same objects through a plain loop of virtual calls.
void BM_UpdateDispatch_Baseline(benchmark::State& state) {
    TickerScene world(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        for (Behaviour* ticker : world.tickers) {
            ticker->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateDispatch_Baseline)->Arg(10000);

// A frame's five callback passes over a scene where one behaviour in ten has a callback (an
// Update); the baseline calls just those Updates. Passes that walk only the behaviours with the
// callback keep the ratio near 1 however many quiet ones there are.
constexpr int kTickerEvery = 10;

void BM_FramePasses_Engine(benchmark::State& state) {
    TickerScene world(static_cast<int>(state.range(0)), kTickerEvery);
    Scene& scene = world.engine.activeScene();
    for (auto _ : state) {
        scene.FixedUpdate();
        scene.Update();
        scene.LateUpdate();
        scene.OnGUI();
        scene.OnGUI();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FramePasses_Engine)->Arg(10000);

void BM_FramePasses_Baseline(benchmark::State& state) {
    TickerScene world(static_cast<int>(state.range(0)), kTickerEvery);
    for (auto _ : state) {
        for (Behaviour* ticker : world.tickers) {
            ticker->Update();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FramePasses_Baseline)->Arg(10000);

// One timed call scheduled and cancelled among n pending ones: O(log n) per operation.
void BM_InvokeSchedule(benchmark::State& state) {
    TickerScene world(1);
    Behaviour& ticker = *world.tickers[0];
    const auto pending = static_cast<int>(state.range(0));
    for (int i = 0; i < pending; ++i) {
        ticker.Invoke("Tick", 1000.0f + static_cast<float>(i));
    }
    Scheduler& scheduler = world.engine.activeScene().scheduler();
    for (auto _ : state) {
        const TaskId id = scheduler.ScheduleInvoke(ticker, "Tick", 500.0, 0);
        scheduler.Cancel(id);
        scheduler.RunDue(0, 0, 1);  // pops the cancelled entry
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_InvokeSchedule)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

// One routine wait falling due and being rescheduled among n pending waits.
void BM_RoutineWait(benchmark::State& state) {
    TickerScene world(1);
    auto& ticker = static_cast<Ticker&>(*world.tickers[0]);
    for (int i = 0; i < state.range(0); ++i) {
        ticker.StartCoroutine(ticker.Sleep(1000.0 + i));
    }
    struct Looper : Behaviour {
        Coroutine Loop() {
            while (true) {
                co_await Wait(0.01);
            }
        }
    };
    auto* looper = ticker.gameObject()->AddComponent<Looper>();
    looper->StartCoroutine(looper->Loop());
    Scheduler& scheduler = world.engine.activeScene().scheduler();
    double clock = 0;
    for (auto _ : state) {
        clock += 0.01;
        scheduler.RunDue(clock, clock, 1);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RoutineWait)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Complexity();

}  // namespace
