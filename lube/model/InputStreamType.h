#pragma once

#include "lube/model/SharedPointerType.h"

#include <juce_core/juce_core.h>

namespace lube
{

/** The type of values that hold an input stream; copies of such a value share the stream. */
class InputStreamType : public SharedPointerType<juce::InputStream>
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const InputStreamType& getInstance()
    {
        static const InputStreamType instance;
        return instance;
    }

protected:
    InputStreamType() = default;
};

} // namespace lube
