#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

/** The store's flat grey button with its name in the middle ("Retry"). */
class StoreGenericButton : public juce::Button
{
public:
    explicit StoreGenericButton (const juce::String& name) : juce::Button (name) {}

    void paintButton (juce::Graphics&, bool over, bool down) override;
};

} // namespace marlowfen_engine
