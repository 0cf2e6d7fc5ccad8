#pragma once

#include "fx/audio/BusUnit.h"
#include "fx/xfx/Dsp.h"

#include <memory>
#include <vector>

namespace audio
{

/** A plug-in host as a stereo unit: the block is interleaved into a scratch, processed there in
    place and de-interleaved back. Its history length is the one stored in the host. */
class DspUnit final : public BusUnit
{
public:
    explicit DspUnit (std::unique_ptr<xfx::Dsp> dsp);

    xfx::Dsp& getDsp() const noexcept { return *dsp; }

    void declarePins (PinLayout& pins) override;
    /** The scratch only grows; the host gets the rate as a whole number of Hz. */
    void prepare (const PrepareSettings& settings) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

private:
    std::unique_ptr<xfx::Dsp> dsp;
    std::vector<float> scratch;
};

} // namespace audio
