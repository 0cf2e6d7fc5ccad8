#pragma once

namespace ombra
{

/** The object that carries out a quantised action (a pad, a mini effect). */
class QuantizedActionTarget
{
public:
    virtual ~QuantizedActionTarget() = default;

    /** Performs the action from the given sample of the current block; returns false to keep it
        pending. Called on the audio thread. */
    virtual bool executeQuantizedAction (int sampleOffset) { return true; }
};

} // namespace ombra
