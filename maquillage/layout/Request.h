#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A named question that skin scripts may ask the application ("getAnswerFromRequest").
    Message thread only. */
class Request
{
public:
    virtual ~Request() = default;

    virtual juce::String getName() const = 0;

    /** The answer to the question about the argument. */
    virtual bool getAnswer (const juce::String& argument) = 0;
};

} // namespace maquillage
