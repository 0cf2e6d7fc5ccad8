#pragma once

#include "fx/audio/ScratchBrakeUnit.h"

namespace audio
{

/** Reverse tape stop: while off it keeps the last 12.8 s of input; braking plays them backwards
    from the newest, starting at 2.5 times normal speed and slowing to a stop over the brake time.
    Stopping returns the dry signal at once. Audio thread. */
class ReverseBrakeUnit final : public ScratchBrakeUnit
{
public:
    static constexpr double ringMs = 12800.0, startSpeed = 2.5;

    explicit ReverseBrakeUnit (int channels) : ScratchBrakeUnit (channels, ringMs, true) {}

    void declarePins (PinLayout& pins) override;
    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

protected:
    double getRestingSpeed() const noexcept override { return startSpeed; }

private:
    bool ringFilled = false;
};

} // namespace audio
