#pragma once

#include "fx/xfx/Module.h"
#include "fx/xfx/ValueSmoother.h"

#include <array>

namespace xfx
{

/** "Hipass -120dB": up to ten cascaded resonant high-pass sections, optionally spread around the
    cut-off so the slope is less peaky. Does nothing while inactive. */
class HiPassInstance final : public ModuleInstance
{
public:
    enum Parameter { mix = 0, frequency = 2, resonance = 3, stages = 4, spread = 5 };
    static constexpr int maxSections = 10;
    static constexpr float lowestHz = 35.0f, highestHz = 8000.0f;

    HiPassInstance (int sampleRate, int channels, float tempo);

    void activate (bool on, const float* newValues) override;
    std::uint32_t process (float* samples, std::uint32_t frames) noexcept override;
    juce::String formatValue (int index, float value) const override;

    int getNumSections() const noexcept { return sectionCount; }
    /** The frequency a section is designed at (for tests). */
    double getSectionFrequency (int section) const noexcept;

private:
    struct Section
    {
        double b0 = 1.0, b1 = 0.0, b2 = 0.0, a1 = 0.0, a2 = 0.0;
        std::array<std::array<double, 4>, 2> history {};   // x1, x2, y1, y2 per channel
        double run (int channel, double x) noexcept;
    };
    std::array<Section, maxSections> sections;
    int sectionCount = 4;
    ValueSmoother mixSmoother, frequencySmoother;

    void design() noexcept;
};

} // namespace xfx
