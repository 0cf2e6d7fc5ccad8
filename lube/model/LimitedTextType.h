#pragma once

#include "lube/model/TextType.h"

namespace lube
{

/** Text of several lines and at most 256 characters. */
class LimitedTextType : public StringType
{
public:
    /** The multi-line, length-limited text field (lube/ui/LimitedTextTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const LimitedTextType& getInstance();

    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    /** Stores the first 256 characters. */
    void initialise (ValueData& payload, const juce::String& text) const;

    /** Stores the first 256 characters of the trimmed text. */
    void assign (ValueData& payload, const juce::String& text) const;

private:
    LimitedTextType() = default;
};

} // namespace lube
