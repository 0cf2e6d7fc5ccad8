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

// Normal and accented shape of each sound: the accent is higher and louder.
constexpr Shape shapes[MetronomeClicks::numSounds][2] = {
    { { 4062, 1000.0, 0.5, 60.0 }, { 3921, 1500.0, 0.9, 60.0 } },
    { { 2744, 2000.0, 0.45, 90.0 }, { 2732, 2500.0, 0.85, 90.0 } },
    { { 7938, 330.0, 0.6, 25.0 }, { 7977, 440.0, 0.95, 25.0 } },
    { { 4156, 800.0, 0.4, 55.0 }, { 4104, 1200.0, 0.8, 55.0 } },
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
