#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Where the render thread reports the inputs a slot's shader declares, and two values shaders
    may read. Render thread only. */
class SyncISF
{
public:
    /** Each input an object with "type", "name" and "value" (as the shader receives it). The
        implementation hands the list over; it must not keep a reference to it. */
    virtual void shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) = 0;

    virtual float getIsfValue() = 0;
    virtual bool getIsfFlag() = 0;

protected:
    ~SyncISF() = default;
};

} // namespace video
