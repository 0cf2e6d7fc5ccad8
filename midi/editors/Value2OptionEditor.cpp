#include "midi/editors/Value2OptionEditor.h"

#include "mapping/options/HexaParameterSlider.h"
#include "mapping/options/ParameterSlider.h"

namespace mapping
{

namespace value2_option
{
std::unique_ptr<ParameterSliderBase> makeSlider (const juce::String& name, bool hexadecimal)
{
    if (hexadecimal)
        return std::make_unique<HexaParameterSlider> (name);

    return std::make_unique<ParameterSlider> (name);
}

/** The highest value the lower slider may take below the other's value v. */
double upperLimit (double v, double minimum, double maximum, double interval)
{
    return v > minimum ? juce::jmax (juce::jmin (maximum, v), minimum + interval) : juce::jmin (maximum, minimum + interval);
}

/** The lowest value the upper slider may take above the other's value v. */
double lowerLimit (double v, double minimum, double maximum, double interval)
{
    return maximum > v ? juce::jmin (juce::jmax (minimum, v), maximum - interval) : juce::jmax (minimum, maximum - interval);
}
} // namespace value2_option

Value2OptionEditor::Value2OptionEditor (const juce::String& title, const juce::String& optionName, double low, double high,
                                        double step, Order valueOrder)
    : Value2OptionEditor (title, optionName, low, high, step, valueOrder, false, false)
{
}

Value2OptionEditor::Value2OptionEditor (const juce::String& title, const juce::String& optionName, double low, double high,
                                        double step, Order valueOrder, bool hexadecimal, bool mayToggle)
    : ParameterOptionEditor (title), option (optionName), order (valueOrder), minimum (low), maximum (high), interval (step),
      allowToggle (mayToggle),
      begin (addParameterEditor (value2_option::makeSlider ("Range Begin", hexadecimal), "Range Begin")),
      end (addParameterEditor (value2_option::makeSlider ("Range End", hexadecimal), "Range End"))
{
    for (auto* slider : { &begin, &end })
        slider->setRange (minimum, maximum, interval);

    begin.setInitialValue (minimum);
    end.setInitialValue (maximum);
}

Value2OptionEditor* Value2OptionEditor::hexadecimal (const juce::String& title, const juce::String& optionName, int low, int high,
                                                     Order valueOrder, bool mayToggle)
{
    return new Value2OptionEditor (title, optionName, low, high, 1.0, valueOrder, true, mayToggle);
}

void Value2OptionEditor::storeOptions (Values& options) const
{
    options.emplace (option, begin.getValueText() + " " + end.getValueText());
}

void Value2OptionEditor::loadOptions (const Values& options)
{
    const auto* text = find (options, option);

    if (text == nullptr)
        return;

    // The ranges narrowed to the old values would clamp the new ones.
    for (auto* slider : { &begin, &end })
        slider->setRange (minimum, maximum, interval);

    begin.setValueQuietly (CustomSlider::readDecimal (text->upToFirstOccurrenceOf (" ", false, false)));
    end.setValueQuietly (CustomSlider::readDecimal (text->fromFirstOccurrenceOf (" ", false, false)));
    keepInOrder();
}

void Value2OptionEditor::parameterChanged (ParameterEditor* editor)
{
    ParameterOptionEditor::parameterChanged (editor);
    keepInOrder();
}

void Value2OptionEditor::keepInOrder()
{
    if (order == anyOrder)
        return;

    auto a = begin.getValue();
    auto b = end.getValue();

    if (order == beginNotAboveEnd && a > b)
    {
        if (b - interval > minimum)
            a = b;
        else if (maximum > a + interval)
            b = a;
    }
    else if (order == beginNotBelowEnd && b > a)
    {
        if (b - interval > minimum)
            b = a;
        else if (maximum > b + interval)
            a = b;
    }

    narrowRanges (a, b);
    begin.setValue (a);
    end.setValue (b);
}

void Value2OptionEditor::narrowRanges (double a, double b)
{
    using namespace value2_option;

    if (a == b)
    {
        begin.setRange (minimum, maximum, interval);
        end.setRange (minimum, maximum, interval);
    }
    else if (order == beginNotAboveEnd)
    {
        begin.setRange (minimum, upperLimit (b, minimum, maximum, interval), interval);
        end.setRange (lowerLimit (a, minimum, maximum, interval), maximum, interval);
    }
    else
    {
        begin.setRange (lowerLimit (b, minimum, maximum, interval), maximum, interval);
        end.setRange (minimum, upperLimit (a, minimum, maximum, interval), interval);
    }
}

void Value2OptionEditor::toggleHexadecimal()
{
    const auto hexadecimal = ! isHexadecimal();
    begin.setHexadecimal (hexadecimal);
    end.setHexadecimal (hexadecimal);
}

void Value2OptionEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown() || ! allowToggle || ! isEnabled())
        return;

    juce::PopupMenu menu;
    menu.addItem (1, juce::translate ("Hexadecimal"), true, isHexadecimal());
    menu.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<Value2OptionEditor> (this)] (int chosen) {
        if (chosen == 1 && safe != nullptr)
            safe->toggleHexadecimal();
    });
}

} // namespace mapping
