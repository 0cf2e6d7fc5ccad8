/*
 * Carries a stereo block to the host and back through one scratch vector, whose size also gates
 * the work: while it is empty, before prepare and after release, process leaves the block
 * unchanged.
 */
#include "fx/audio/DspUnit.h"

#include "fx/vsp/Vsp.h"

namespace audio
{

DspUnit::DspUnit (std::unique_ptr<xfx::Dsp> newDsp) : BusUnit (2), dsp (std::move (newDsp))
{
}

void DspUnit::declarePins (PinLayout& pins)
{
    BusUnit::declarePins (pins);
    pins.historyMs = dsp->historyLength();
}

void DspUnit::prepare (const PrepareSettings& settings)
{
    // Stereo takes two floats a frame, so this is room for twice the maximum block: 512 gives 2048
    // floats, or 1024 frames.
    const auto needed = (size_t) juce::jmax (0, 4 * settings.maximumBlockSize);
    if (scratch.size() < needed)
        scratch.assign (needed, 0.0f);
    if (settings.sampleRate > 0.0)
        dsp->prepare (juce::roundToInt (settings.sampleRate));
}

void DspUnit::process (ProcessBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    // Frames beyond the scratch's room keep their input; nothing is allocated here.
    const auto frames = juce::jmin (buffer.getNumSamples(), (int) scratch.size() / 2);
    if (buffer.getNumChannels() < 2 || frames <= 0)
        return;
    const float* const inputs[] = { buffer.getChannel (0), buffer.getChannel (1) };
    vsp::interleaveFloat (scratch.data(), inputs, 2, (std::size_t) frames);
    dsp->process (scratch.data(), frames);
    float* const outputs[] = { buffer.getChannel (0), buffer.getChannel (1) };
    vsp::deinterleaveFloat (outputs, scratch.data(), 2, (std::size_t) frames);
}

void DspUnit::release()
{
    // clear alone would keep the memory.
    scratch.clear();
    scratch.shrink_to_fit();
}

} // namespace audio
