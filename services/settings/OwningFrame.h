#pragma once

#include "base/vice/Frame.h"

#include <memory>

namespace settings
{

/** A toolkit frame that owns what it frames: the large list editors hand one out as their component. */
class OwningFrame : public vice::Frame
{
public:
    OwningFrame (std::unique_ptr<juce::Component> c, const juce::String& title)
        : vice::Frame (c.get(), title, juce::BorderSize<int> (20, 4, 4, 4)), content (std::move (c)) {}

private:
    std::unique_ptr<juce::Component> content;
};

} // namespace settings
