// A stage-like frame: a full-screen background, 200 tinted blocks (some turned or scaled)
// each over its shadow, and 20 labels; beside it, one plain copy of a full frame.
// In play a block's shadow is transparent except while the block is lifted, so the stage
// frame shows 5 lifted shadows; a second case shows all 200 as the worst case.
// The full redraw beside the director's changed-tiles redraw: a frame in which nothing
// changes, a dye (a region of 11 blocks takes a new colour) and a pulse (4 blocks scale).
#include "engine/core/AutoreleasePool.h"
#include "engine/platform/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/Label.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/texture/Image.h"
#include "engine/texture/PixelBuffer.h"
#include "engine/texture/Texture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Times ways of putting the same stage on the frame buffer: full redraws, changed-tiles redraws
// and a bare memory copy. The registered benchmarks run first; main then times the same work again
// with medianMs and prints each result against the frame budget or the copy. Both passes share the
// two scenes that stage() builds once, and the one Renderer with its frame buffer. A changed-tiles
// frame builds on what the buffer already holds, so a full drawScene of the same scene has to come
// before the first one.
constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

// Returns a texture that carries one extra reference, so it outlives the pool drain at the end of
// buildStage.
Texture* texture(int w, int h, bool rounded)
{
    std::vector<uint32_t> pixels(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Blocks are white pictures with soft corners, tinted per block.
            const bool corner = rounded && (std::min(x, w - 1 - x) + std::min(y, h - 1 - y) < 6);
            // Without rounding, rows shade from 60 at the top to 179 at y = 1135 of 1136 (60 +
            // 119).
            const uint8_t grey = rounded ? 255 : static_cast<uint8_t>(60 + y * 120 / h);
            // Alpha is 0 where the distances to the nearest two edges add up to less than 6: in
            // row 0 of a 48-pixel block that is x = 0 to 5 and 42 to 47, 21 pixels per corner.
            pixels[static_cast<std::size_t>(y) * w + x] =
                premultipliedPixel({grey, grey, grey, uint8_t(corner ? 0 : 255)});
        }
    }
    auto* image = new Image();
    image->initWithPixels(std::move(pixels), w, h);
    Texture* t = Texture::createWithImage(image);
    image->release();
    t->retain();
    return t;
}

// The local z orders carry meaning: background -10, shadows 1, blocks 2, labels 5. All shadows lie
// under all blocks, and blocks() later picks the blocks out by the value 2.
Scene* buildStage(bool allShadows)
{
    Scene* scene = Scene::create();
    scene->retain();
    Sprite* background = Sprite::createWithTexture(texture(640, 1136, false));
    background->setPosition(320, 568);
    scene->addChild(background, -10);
    Texture* block = texture(48, 48, true);
    for (int i = 0; i < 200; ++i) {
        // Ten columns by twenty rows: x runs from 40 to 580 and y from 200 to 998.
        const Vec2 at(40.0f + float(i % 10) * 60, 200.0f + float(i / 10) * 42);
        // The remainders keep each channel below 250, so the casts lose nothing. Block 10 gets 60
        // + 370 % 190 = 240, 80 + 530 % 170 = 100 and 50 + 710 % 200 = 160.
        const Color3B tint(static_cast<uint8_t>(60 + i * 37 % 190), static_cast<uint8_t>(80 + i * 53 % 170),
                           static_cast<uint8_t>(50 + i * 71 % 200));
        Sprite* shadow = Sprite::createWithTexture(block);
        shadow->setColor(Color3B::BLACK);
        // In play, blocks 0, 40, 80, 120 and 160 show their shadow.
        shadow->setOpacity(allShadows || i % 40 == 0 ? 80 : 0);
        shadow->setPosition(at + Vec2(6, -6));
        Sprite* sprite = Sprite::createWithTexture(block);
        sprite->setColor(tint);
        sprite->setPosition(at);
        // Blocks 3, 43, 83, 123 and 163 are turned, by 3, 43, 38, 33 and 28; five others, starting
        // at 7, are scaled. Each shadow gets the same transform as its block.
        if (i % 40 == 3) {
            sprite->setRotation(float(i % 45));
            shadow->setRotation(float(i % 45));
        } else if (i % 40 == 7) {
            sprite->setScale(1.2f);
            shadow->setScale(1.2f);
        }
        scene->addChild(shadow, 1);
        scene->addChild(sprite, 2);
    }
    for (int i = 0; i < 20; ++i) {
        Label* label = Label::createWithTTF("Stage " + std::to_string(i + 1) + " - 12 steps", "missing.ttf", 24);
        label->setPosition(float(160 + (i % 2) * 320), float(60 + (i / 2) * 100));
        scene->addChild(label, 5);
    }
    // The retain above keeps the scene through this drain, and the scene keeps its children.
    AutoreleasePool::getInstance().drain();
    return scene;
}

// The first call builds both scenes, whichever is asked for. Callers fetch their scene before
// timing starts, so construction stays out of the figures.
Scene* stage(bool allShadows)
{
    setLogEnabled(false);
    static Scene* inPlay = buildStage(false);
    static Scene* shadowed = buildStage(true);
    return allShadows ? shadowed : inPlay;
}

void BM_StageFrame(benchmark::State& state)
{
    Scene* scene = stage(state.range(0) != 0);
    Renderer& renderer = Renderer::getInstance();
    for (auto _ : state) {
        renderer.drawScene(scene);
        benchmark::DoNotOptimize(renderer.getFrameBuffer().getPixels());
    }
}
BENCHMARK(BM_StageFrame)->ArgName("allShadows")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The blocks of the in-play stage, in the order they were added.
std::vector<Sprite*> blocks(Scene* scene)
{
    std::vector<Sprite*> found;
    for (Node* child : scene->getChildren()) {
        // The cast relies on z order 2 being given to block sprites alone.
        if (child->getLocalZOrder() == 2) {
            found.push_back(static_cast<Sprite*>(child));
        }
    }
    return found;
}

// The order matters: BM_ChangedTilesFrame casts its arguments 0, 1 and 2 straight to these values.
enum class Change { NOTHING, DYE, PULSE };

// One changed-tiles frame of the in-play stage after the change.
void changedFrame(Scene* scene, Change change, int frame)
{
    // Filled on the first call and kept, so every later call must pass the same scene; the callers
    // all pass stage(false).
    static const std::vector<Sprite*> stageBlocks = blocks(scene);
    if (change == Change::DYE) {
        // Odd and even frames differ, so consecutive dye frames always have a new colour to draw.
        const Color3B colour = frame % 2 ? Color3B(230, 60, 60) : Color3B(60, 90, 230);
        for (int i = 0; i < 11; ++i) {
            // Picks a compact patch in the ten-column grid: 42 to 45, 52 to 55 and 62 to 64 (i =
            // 10 gives 42 + 2 + 20).
            stageBlocks[static_cast<std::size_t>(42 + i % 4 + (i / 4) * 10)]->setColor(colour);
        }
    } else if (change == Change::PULSE) {
        // Grows from 1.0 to about 1.048 over 30 frames, then starts again at 1.0.
        const float scale = 1.0f + 0.05f * static_cast<float>(frame % 30) / 30;
        for (int i = 0; i < 4; ++i) {
            // Blocks 100, 123, 146 and 169, far apart; 123 is also one of the turned ones.
            stageBlocks[static_cast<std::size_t>(100 + i * 23)]->setScale(scale);
        }
    }
    Renderer::getInstance().drawChanges(scene);
}

void BM_ChangedTilesFrame(benchmark::State& state)
{
    Scene* scene = stage(false);
    const auto change = static_cast<Change>(state.range(0));
    // The buffer may still hold the all-shadows stage from an earlier benchmark, so the in-play
    // stage is drawn whole before changes are drawn over it.
    Renderer::getInstance().drawScene(scene);
    int frame = 0;
    for (auto _ : state) {
        changedFrame(scene, change, ++frame);
        benchmark::DoNotOptimize(Renderer::getInstance().getFrameBuffer().getPixels());
    }
}
BENCHMARK(BM_ChangedTilesFrame)->ArgName("nothing0_dye1_pulse2")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FullFrameCopy(benchmark::State& state)
{
    const Canvas& frame = Renderer::getInstance().getFrameBuffer();
    std::vector<uint32_t> copy(static_cast<std::size_t>(frame.getWidth()) * frame.getHeight());
    for (auto _ : state) {
        std::memcpy(copy.data(), frame.getPixels(), copy.size() * 4);
        benchmark::DoNotOptimize(copy.data());
        // Makes the copied bytes count as observed, so the memcpy cannot be dropped as a dead
        // store.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FullFrameCopy)->Unit(benchmark::kMillisecond);

// Times each call on its own and takes the element at runs / 2 after a partial sort: for 200 runs,
// the 101st smallest. It needs at least one run.
template <class Work>
double medianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Renderer& renderer = Renderer::getInstance();
    Scene* inPlay = stage(false);
    Scene* shadowed = stage(true);
    const double frame = medianMs(200, [&] { renderer.drawScene(inPlay); });
    const double worst = medianMs(200, [&] { renderer.drawScene(shadowed); });
    // The worst-case runs left the other stage in the buffer; this restores the in-play one for
    // the changed-tiles runs.
    renderer.drawScene(inPlay);
    // Shared by the three runs below, so the frame number keeps rising: 1 to 2000, 2001 to 2200,
    // then 2201 to 2400.
    int n = 0;
    const double still = medianMs(2000, [&] { changedFrame(inPlay, Change::NOTHING, ++n); });
    const double dye = medianMs(200, [&] { changedFrame(inPlay, Change::DYE, ++n); });
    const double pulse = medianMs(200, [&] { changedFrame(inPlay, Change::PULSE, ++n); });
    std::vector<uint32_t> copy(static_cast<std::size_t>(Canvas::FRAME_WIDTH) * Canvas::FRAME_HEIGHT);
    const double plainCopy = medianMs(200, [&] {
        std::memcpy(copy.data(), renderer.getFrameBuffer().getPixels(), copy.size() * 4);
        benchmark::DoNotOptimize(copy.data());
    });
    std::printf("stage frame: median %.3f ms = %.1f %% of the %.1f ms frame budget\n", frame,
                100 * frame / FRAME_BUDGET_MS, FRAME_BUDGET_MS);
    std::printf("stage frame, all 200 shadows shown: median %.3f ms = %.1f %% of the budget\n", worst,
                100 * worst / FRAME_BUDGET_MS);
    std::printf("plain full-frame copy: median %.3f ms\n", plainCopy);
    // medianMs returns milliseconds; the factor 1000 turns them into the printed microseconds, so
    // 0.03 ms shows as 30.00.
    std::printf("changed-tiles frame, nothing changed: median %.2f us (target: under 0.05 ms)\n", still * 1000);
    std::printf("changed-tiles frame, 11 blocks dyed: median %.3f ms = %.2fx the copy; full redraw %.2fx\n", dye,
                dye / plainCopy, frame / plainCopy);
    std::printf("changed-tiles frame, 4 blocks pulsing: median %.3f ms = %.2fx the copy\n", pulse, pulse / plainCopy);
    return 0;
}
