#pragma once

#include "mapping/options/ParameterEditor.h"

namespace mapping
{

/** An on/off parameter: "on" exactly when switched on, "off" otherwise. Only a click tells the listeners. */
class ParameterToggleButton : public ParameterEditor, private juce::Button::Listener
{
public:
    explicit ParameterToggleButton (const juce::String& name);
    ~ParameterToggleButton() override;

    juce::String getValueText() const override { return getToggleState() ? "on" : "off"; }
    /** On exactly for the text "on" (case matters); nobody is told. */
    void setValueText (const juce::String& text) override { setToggleState (text == "on"); }

    bool getToggleState() const { return toggle.getToggleState(); }
    void setToggleState (bool on) { toggle.setToggleState (on, juce::dontSendNotification); }

    juce::ToggleButton& getButton() noexcept { return toggle; }

    void resized() override { toggle.setBounds ((getWidth() - 70) / 2, 0, 70, getHeight()); }

private:
    juce::ToggleButton toggle;

    void buttonClicked (juce::Button*) override { notifyChanged(); }
    void buttonStateChanged (juce::Button*) override {}
};

} // namespace mapping
