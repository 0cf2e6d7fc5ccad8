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

    /** A large list editor: the list framed with the translation of its title, 540 by 380. */
    static std::unique_ptr<juce::Component> forList (std::unique_ptr<juce::Component> list, const juce::String& title)
    {
        auto frame = std::make_unique<OwningFrame> (std::move (list), juce::translate (title));
        frame->setSize (540, 380);
        return frame;
    }

private:
    std::unique_ptr<juce::Component> content;
};

} // namespace settings
