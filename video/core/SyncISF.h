#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** Where the render thread reports the inputs a slot's shader declares, and two values shaders
    may read. Render thread only. */
class SyncISF
{
public:
    /** Each input an object with "type", "name" and "normalValue" (a float's value in 0..1 of its
        bounds, as controls speak of it; other kinds as the shader receives them). The
        implementation hands the list over; it must not keep a reference to it. */
    virtual void shaderInputsDeclared (int slot, const juce::Array<juce::var>& inputs) = 0;
    /** Why the slot's shader is not drawn (the compiler's words), or empty once a new build of it is. */
    virtual void shaderFailed (int slot, const juce::String& why) = 0;

    virtual float getIsfValue() = 0;
    virtual bool getIsfFlag() = 0;

protected:
    ~SyncISF() = default;
};

} // namespace video
