#pragma once

#include "mapping/options/ParameterOptionEditor.h"
#include "mapping/options/ParameterSliderBase.h"

namespace mapping
{

/** Two numbers under one option name, "begin end" (a space between): a range of outputs, ticks or
    inputs. An order keeps begin not above (or not below) end by narrowing each slider's range to the
    other's value. The hexadecimal kind edits whole numbers in hexadecimal and may let a right click
    switch to decimal and back. */
class Value2OptionEditor : public ParameterOptionEditor
{
public:
    enum Order
    {
        anyOrder = 0,
        beginNotAboveEnd = 1,
        beginNotBelowEnd = 2
    };

    Value2OptionEditor (const juce::String& title, const juce::String& optionName, double minimum, double maximum,
                        double interval, Order order);

    static Value2OptionEditor* hexadecimal (const juce::String& title, const juce::String& optionName, int minimum, int maximum,
                                            Order order, bool allowToggle);

    void storeOptions (Values& options) const override;
    /** Begin from the text before the first space, end from the rest (0 when there is no space). */
    void loadOptions (const Values& options) override;

    ParameterSliderBase& getBegin() noexcept { return begin; }
    ParameterSliderBase& getEnd() noexcept { return end; }

    bool isHexadecimal() const noexcept { return begin.isHexadecimal(); }
    /** What the right-click menu does: decimal to hexadecimal and back, both sliders. */
    void toggleHexadecimal();

    void mouseDown (const juce::MouseEvent& event) override;

private:
    const juce::String option;
    const Order order;
    const double minimum, maximum, interval;
    const bool allowToggle;
    ParameterSliderBase& begin;
    ParameterSliderBase& end;

    Value2OptionEditor (const juce::String& title, const juce::String& optionName, double minimum, double maximum,
                        double interval, Order order, bool hexadecimal, bool allowToggle);

    void parameterChanged (ParameterEditor* editor) override;
    void keepInOrder();
    void narrowRanges (double a, double b);
};

} // namespace mapping
