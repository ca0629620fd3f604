// Speed of the graphics kernel's busiest paths: lines cut at a viewport and
// whole-screen image saves and restores.

#include "platform/graphics.h"
#include "platform/video.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

struct LineEnds {
    int x1, y1, x2, y2;
};

// 10,000 lines with ends up to a screen beyond each side of a map-sized
// viewport, so that most of them are cut.
std::vector<LineEnds> MakeLines() {
    std::vector<LineEnds> lines(10000);
    srand(1);
    for (LineEnds& line : lines) {
        line.x1 = rand() % 1920 - 640;
        line.y1 = rand() % 1440 - 480;
        line.x2 = rand() % 1920 - 640;
        line.y2 = rand() % 1440 - 480;
    }
    return lines;
}

void StartScreen() {
    InitVideo();
    InitGraphics();
    OpenGraph();
    SetGraphViewport(131, 31, 637, 451, true);
}

void BM_ClippedLines(benchmark::State& state) {
    StartScreen();
    const std::vector<LineEnds> lines = MakeLines();
    SetGraphLineStyle(static_cast<int>(state.range(0)), 0, static_cast<int>(state.range(1)));
    SetGraphWriteMode(static_cast<int>(state.range(2)));
    for (auto _ : state) {
        for (size_t i = 0; i < lines.size(); i++) {
            SetGraphColour(1 + static_cast<int>(i % 15));
            GraphLine(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(lines.size()));
}
// Solid thin copy (the map), dotted thin copy (two-sided lines), solid thick
// XOR (the selection highlight).
BENCHMARK(BM_ClippedLines)
    ->Args({SolidLine, NormalWidth, CopyWrite})
    ->Args({DottedLine, NormalWidth, CopyWrite})
    ->Args({SolidLine, ThickWidth, XorWrite})
    ->Unit(benchmark::kMillisecond);

void BM_GetImageFullScreen(benchmark::State& state) {
    StartScreen();
    SetGraphViewport(0, 0, 639, 479, true);
    std::vector<uint8_t> image(GraphImageSize(0, 0, 639, 479));
    for (auto _ : state) {
        GraphGetImage(0, 0, 639, 479, image.data());
        benchmark::DoNotOptimize(image.data());
    }
}
BENCHMARK(BM_GetImageFullScreen)->Unit(benchmark::kMicrosecond);

void BM_PutImageFullScreen(benchmark::State& state) {
    StartScreen();
    SetGraphViewport(0, 0, 639, 479, true);
    std::vector<uint8_t> image(GraphImageSize(0, 0, 639, 479));
    GraphGetImage(0, 0, 639, 479, image.data());
    for (auto _ : state) {
        GraphPutImage(0, 0, image.data(), static_cast<int>(state.range(0)));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PutImageFullScreen)->Arg(CopyPut)->Arg(XorPut)->Unit(benchmark::kMicrosecond);

// A strip of a third of the screen at an odd column, as saved regions are.
void BM_GetPutImageUnalignedStrip(benchmark::State& state) {
    StartScreen();
    SetGraphViewport(0, 0, 639, 479, true);
    std::vector<uint8_t> image(GraphImageSize(3, 0, 602, 159));
    for (auto _ : state) {
        GraphGetImage(3, 0, 602, 159, image.data());
        GraphPutImage(5, 160, image.data(), CopyPut);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GetPutImageUnalignedStrip)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
