#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** The render thread's owner hears from it here, always on the message thread. */
class CoreListener
{
public:
    virtual ~CoreListener() = default;

    /** The first frame has been drawn. */
    virtual void coreReady() = 0;

    /** Something failed on the render thread (set-up, a command, a frame); the renderer goes on. */
    virtual void coreError (const juce::String& text) = 0;

    /** Output sharing's word on how it shares (e.g. a slower way than the usual). */
    virtual void coreStatus (const juce::String& text) = 0;

    /** Output sharing failed and rests until it is switched off and on again. */
    virtual void outputSharingFailed (const juce::String& text) { juce::ignoreUnused (text); }
};

} // namespace video
