#pragma once

#include "lube/model/StringType.h"

namespace lube
{

/** Case-insensitive text of at most 256 characters, without line breaks; its values are classified
    by their distinct texts. */
class LimitedInsensitiveStringType : public StringType
{
public:
    /** The one-line, length-limited text field (lube/ui/LimitedInsensitiveStringTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const LimitedInsensitiveStringType& getInstance();

    int compare (const ValueData& a, const ValueData& b) const override;
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

    bool isClassifiable() const override { return true; }
    /** A new, empty classifier that the caller owns. */
    Classifier* createClassifier() const override;

    /** Stores into a payload that did not hold this type: the first 256 characters, line breaks
        made spaces. */
    void initialise (ValueData& payload, const juce::String& text) const;

    /** Replaces the text: trimmed, cut to 256 characters, trimmed again, line breaks made spaces. */
    void assign (ValueData& payload, const juce::String& text) const;

private:
    LimitedInsensitiveStringType() = default;
};

} // namespace lube
