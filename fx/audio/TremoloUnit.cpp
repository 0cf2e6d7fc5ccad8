/*
 * Scales the buffer in sub-blocks of 32 samples by a gain derived from the selected LFO. The
 * running time and the last gain carry over between blocks, so the modulation and its ramps
 * continue across block borders; prepare resets both.
 */
#include "fx/audio/TremoloUnit.h"

#include "fx/vsp/Vsp.h"

namespace audio
{

namespace tremolo_unit
{
constexpr int subBlock = 32;

void applyGain (float* data, double from, double to, int n) noexcept
{
    if ((float) from != (float) to)
    {
        // The ramp starts at the old gain and ends one step short of the new one, where the next
        // sub-block starts: 1.0 to 0.5 over 32 samples ends at 0.515625.
        const auto step = (to - from) / n;
        for (int i = 0; i < n; ++i)
            data[i] *= (float) (from + step * i);
    }
    else if ((float) to == 0.0f)
        vsp::zeroFloat (data, (std::size_t) n);
    else if ((float) to != 1.0f)
        vsp::scaleFloatInPlace (data, (float) to, (std::size_t) n);
}
} // namespace tremolo_unit

void TremoloUnit::prepare (const PrepareSettings& settings)
{
    sampleRate = settings.sampleRate;
    time = 0.0;
    lastGain = 1.0;
    for (auto& lfo : lfos)
        lfo.reset();
    lfoDirty.store (true);
}

void TremoloUnit::process (ProcessBuffer<float>& buffer)
{
    juce::ScopedNoDenormals noDenormals;
    if (sampleRate <= 0.0)
        return;
    const auto shape = waveform.load();
    auto& lfo = lfos[(size_t) shape];
    // The flag is cleared before the rate is read, so a rate set in between raises it again for
    // the next block.
    if (lfoDirty.exchange (false))
        lfo.resync (rate.load(), time);
    const auto d = depth.load();
    const auto inverted = invert.load();
    for (int start = 0; start < buffer.getNumSamples(); start += tremolo_unit::subBlock)
    {
        const auto m = juce::jmin (tremolo_unit::subBlock, buffer.getNumSamples() - start);
        time += m * 1000.0 / sampleRate;
        const auto v = lfo.valueAt (time);
        const auto gain = 1.0 - d + d * (inverted ? 1.0 - v : v);
        // A clear buffer needs no scaling, but time and gain still move on.
        if (! buffer.isClear())
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                tremolo_unit::applyGain (buffer.getChannel (c) + start, lastGain, gain, m);
        lastGain = gain;
    }
}

} // namespace audio
