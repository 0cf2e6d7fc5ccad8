#pragma once

#include "fx/audio/ScratchBrakeUnit.h"

namespace audio
{

/** Tape stop of the live signal: from the brake's start the input is recorded (up to 6 s) and
    played back at a speed falling from 1 to 0 over the brake time, so the pitch falls and the
    sound stops; when the brake stops the dry signal returns at once. Audio thread. */
class BrakeUnit final : public ScratchBrakeUnit
{
public:
    static constexpr double ringMs = 6000.0;

    explicit BrakeUnit (int channels) : ScratchBrakeUnit (channels, ringMs, false) {}

    void process (ProcessBuffer<float>& buffer) override;
    void release() override;

protected:
    double getRestingSpeed() const noexcept override { return 1.0; }

private:
    int recordedCount = 0;
};

} // namespace audio
