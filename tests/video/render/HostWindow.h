#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace video_test
{

/** A top-level window of the toolkit whose native window an output draws into. */
struct HostWindow : juce::Component
{
    explicit HostWindow (juce::Rectangle<int> bounds = { 100, 80, 320, 180 })
    {
        setBounds (bounds);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }
    ~HostWindow() override { removeFromDesktop(); }
    void* handle() const { return getPeer() != nullptr ? getPeer()->getNativeHandle() : nullptr; }
};

} // namespace video_test
