#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** Wraps one child, filling itself with it, and casts a drop shadow. */
class EffectBox : public juce::Component
{
public:
    EffectBox();
    ~EffectBox() override;

    void resized() override;

private:
    juce::DropShadowEffect shadow;
};

} // namespace lube
