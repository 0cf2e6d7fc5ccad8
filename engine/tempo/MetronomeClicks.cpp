#include "engine/tempo/MetronomeClicks.h"

#include <cmath>

namespace marlowfen_engine
{

namespace metronome_clicks
{
struct Shape
{
    int length;
    double frequency, gain, decayPerSecond;
};

// Normal and accented shape of each sound: the accent is higher and louder, and none is louder
// than MetronomeClicks::peakLevel, also once resampled to another device rate (which overshoots
// the first peak by some 12 %).
constexpr Shape shapes[MetronomeClicks::numSounds][2] = {
    { { 4062, 1000.0, 0.25, 60.0 }, { 3921, 1500.0, 0.42, 60.0 } },
    { { 2744, 2000.0, 0.22, 90.0 }, { 2732, 2500.0, 0.4, 90.0 } },
    { { 7938, 330.0, 0.28, 25.0 }, { 7977, 440.0, 0.42, 25.0 } },
    { { 4156, 800.0, 0.2, 55.0 }, { 4104, 1200.0, 0.38, 55.0 } },
};

const Shape& shapeOf (int sound, bool accent)
{
    return shapes[juce::isPositiveAndBelow (sound, MetronomeClicks::numSounds) ? sound : 0][accent ? 1 : 0];
}
} // namespace metronome_clicks

juce::StringArray MetronomeClicks::getSoundNames()
{
    return { "Beep", "Ping Hi", "Rim Shot", "Zen Wood" };
}

int MetronomeClicks::getLength (int sound, bool accent)
{
    return metronome_clicks::shapeOf (sound, accent).length;
}

juce::AudioBuffer<float> MetronomeClicks::make (int sound, bool accent)
{
    const auto& shape = metronome_clicks::shapeOf (sound, accent);
    juce::AudioBuffer<float> click (2, shape.length);
    for (int i = 0; i < shape.length; ++i)
    {
        const auto t = i / sampleRate;
        // A cosine starts at its peak, so the click is audible from its first sample.
        const auto value = shape.gain * std::exp (-shape.decayPerSecond * t)
                           * std::cos (juce::MathConstants<double>::twoPi * shape.frequency * t);
        click.setSample (0, i, (float) value);
        click.setSample (1, i, (float) value);
    }
    return click;
}

} // namespace marlowfen_engine
