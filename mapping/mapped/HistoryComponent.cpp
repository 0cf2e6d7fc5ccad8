#include "mapping/mapped/HistoryComponent.h"

namespace mapped
{

namespace history_component
{
constexpr float margin = 5.0f;
} // namespace history_component

HistoryComponent::HistoryComponent (NormalHistoryChip& chip) : history (chip)
{
    startTimer (1);
}

juce::Path HistoryComponent::makeTrace (const std::vector<NormalHistoryChip::Sample>& samples, juce::int64 now, int width, int height)
{
    using history_component::margin;
    const auto w = (float) juce::jmax (0, width - 10), h = (float) juce::jmax (0, height - 10);
    const auto x = [w] (juce::int64 age) { return (1.0f - (float) age / (float) NormalHistoryChip::spanMs) * w + margin; };
    const auto y = [h] (float value) { return (1.0f - value) * h + margin; };
    juce::Path trace;

    if (samples.size() < 2)
        return trace;

    trace.startNewSubPath (w + margin, y (samples.back().value));
    juce::int64 previousAge = 0;

    for (auto it = samples.rbegin(); it != samples.rend(); ++it)
    {
        const auto age = juce::jmin (now - it->time, NormalHistoryChip::spanMs);
        trace.lineTo (x (previousAge), y (it->value));
        trace.lineTo (x (age), y (it->value));
        previousAge = age;

        if (age == NormalHistoryChip::spanMs)
            break;
    }

    return trace;
}

void HistoryComponent::paint (juce::Graphics& g)
{
    using history_component::margin;
    const auto now = juce::Time::currentTimeMillis();
    const auto w = (float) juce::jmax (0, getWidth() - 10), h = (float) juce::jmax (0, getHeight() - 10);
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (juce::Colour (0xff008000));
    g.setOpacity (0.4f);
    const float dashes[] = { 1.0f, 4.0f };

    for (float f = 0.1f; f < 0.99f; f += 0.1f)
    {
        g.drawDashedLine ({ margin, f * h + margin, w + margin, f * h + margin }, dashes, 2, 1.0f);
        g.drawDashedLine ({ f * w + margin, h + margin, f * w + margin, margin }, dashes, 2, 1.0f);
    }

    g.setOpacity (0.4f);
    g.drawLine (margin, h + margin, w + margin, h + margin, 1.0f);
    g.drawLine (margin, h + margin, margin, margin, 1.0f);

    const auto trace = makeTrace (history.getSamples(), now, getWidth(), getHeight());

    if (trace.isEmpty())
        return;

    g.setOpacity (1.0f);
    g.strokePath (trace, juce::PathStrokeType (1.0f));
}

} // namespace mapped
