#pragma once

#include "maquillage/layout/LayoutChoice.h"

namespace maquillage
{

/** How an image repeats over its box: 0 "no-repeat", 1 "repeat", 2 "repeat-x", 3 "repeat-y",
    4 "sliced-x", 5 "sliced-y". */
class LayoutRepeatType : public LayoutChoice, private LiveInstanceCount<LayoutRepeatType>
{
public:
    explicit LayoutRepeatType (int initialValue = 0) noexcept;

    LayoutRepeatType& operator= (const juce::String& styleText)
    {
        read (styleText);
        return *this;
    }

    static bool understands (const juce::String& styleText);
};

} // namespace maquillage
