#pragma once

#include "maquillage/scripting/Request.h"

namespace fixed_request
{

/** A request that always gives the same answer and keeps the argument it was asked with. */
struct FixedRequest : maquillage::Request
{
    FixedRequest (const juce::String& n, bool a) : Request (n), answer (a) {}

    bool getAnswer (const juce::String& argument) override
    {
        lastArgument = argument;
        return answer;
    }

    juce::String lastArgument;
    bool answer;
};

} // namespace fixed_request
