#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace test_support
{

/** A mouse event of the main mouse source on the component, at a position in it, as the
    component's mouse callbacks get it. */
juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position = {}, int clicks = 1);

} // namespace test_support
