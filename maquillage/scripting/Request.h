#pragma once

#include <juce_core/juce_core.h>

namespace maquillage
{

/** A named question that the layout manager can answer for a script (getAnswerFromRequest). The
    program registers none, so every such question is answered with false. Message thread only. */
class Request
{
public:
    explicit Request (const juce::String& requestName) : name (requestName) {}
    virtual ~Request() = default;

    juce::String getName() const { return name; }

    /** The answer to the request with the script's argument text. */
    virtual bool getAnswer (const juce::String& argument) = 0;

private:
    const juce::String name;
};

} // namespace maquillage
