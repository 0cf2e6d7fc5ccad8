#pragma once

#include "lube/model/StringType.h"

namespace lube
{

/** Text of several lines, stored exactly as given. */
class TextType : public StringType
{
public:
    /** The multi-line, word-wrapped text field (lube/ui/TextTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const TextType& getInstance();

    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    /** Both store the text unchanged. */
    void initialise (ValueData& payload, const juce::String& text) const;
    void assign (ValueData& payload, const juce::String& text) const;

protected:
    TextType() = default;

    /** Stores the text as it is, replacing any text the payload holds. */
    static void put (ValueData& payload, const juce::String& text);
};

} // namespace lube
