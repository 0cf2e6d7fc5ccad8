#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The input filter of tempo fields: a decimal comma becomes a point and every character but
    digits, points and minus signs is dropped, so a pasted "1,5 bpm" arrives as "1.5". The field's
    length limit still applies. */
class BpmFormater : public juce::TextEditor::InputFilter
{
public:
    explicit BpmFormater (int maximumLength) : lengthLimit (maximumLength, {}) {}

    juce::String filterNewText (juce::TextEditor& editor, const juce::String& newInput) override;

private:
    juce::TextEditor::LengthAndCharacterRestriction lengthLimit;
};

} // namespace maquillage
