#pragma once

namespace video
{

/** The take's sound as far as it is written, which a video recorder times its frames on. The
    sound counts the device's samples, and a device's clock runs apart from the system's (a JACK
    server on its dummy back end falls behind it by some percent, more on a busy machine): a film
    timed on the system's clock would drift from its sound, and a pause of the sound would leave
    a gap in the picture only. Implemented by whoever records the sound. */
class RecordingSoundClock
{
public:
    virtual ~RecordingSoundClock() = default;

    /** The take's sound written so far, in milliseconds. Any thread; no lock. */
    virtual double getSoundWrittenMs() const noexcept = 0;
};

} // namespace video
