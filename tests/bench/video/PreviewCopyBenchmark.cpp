// What handing a drawn output to the interface costs the render thread, beside a plain copy of the
// same rows in the same run. Goal: within 2x of the plain copy at 640x360 and at 1080p.
#include "video/render/PreviewImage.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace preview_copy_benchmark
{

std::vector<unsigned char> frameOf (int width, int height)
{
    std::vector<unsigned char> rgba ((size_t) width * (size_t) height * 4);
    for (size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = (unsigned char) (i * 7);
    return rgba;
}

void previewStore (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    const auto rgba = frameOf (width, height);
    video::PreviewImage image;
    image.setWanted (true);
    for (auto _ : state)
        image.store (width, height, rgba.data());
}

void plainRowCopy (benchmark::State& state)
{
    const int width = (int) state.range (0), height = (int) state.range (1);
    const auto rgba = frameOf (width, height);
    juce::Image picture (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());
    for (auto _ : state)
    {
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
        for (int y = 0; y < height; ++y)
            std::memcpy (pixels.getLinePointer (y), rgba.data() + (size_t) y * (size_t) width * 4, (size_t) width * 4);
        benchmark::DoNotOptimize (pixels.data);
    }
}

BENCHMARK (previewStore)->Args ({ 640, 360 })->Args ({ 1920, 1080 })->Unit (benchmark::kMillisecond);
BENCHMARK (plainRowCopy)->Args ({ 640, 360 })->Args ({ 1920, 1080 })->Unit (benchmark::kMillisecond);

} // namespace preview_copy_benchmark
