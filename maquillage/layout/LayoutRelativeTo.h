#pragma once

#include "maquillage/layout/LayoutChoice.h"

namespace maquillage
{

/** What a position is relative to: 0 "absolute", 1 "top", 2 "bottom", 3 "left", 4 "right",
    5 "center". */
class LayoutRelativeTo : public LayoutChoice, private LiveInstanceCount<LayoutRelativeTo>
{
public:
    explicit LayoutRelativeTo (int initialValue = 0) noexcept;

    LayoutRelativeTo& operator= (const juce::String& styleText)
    {
        read (styleText);
        return *this;
    }

    static bool understands (const juce::String& styleText);
};

} // namespace maquillage
