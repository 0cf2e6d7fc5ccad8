#pragma once

#include "lube/model/CustomCopyableType.h"

namespace lube
{

/** The plain text type: texts ordered exactly, shown and searched as they are. Its text form is
    the text itself when it reads back as one bare word of the value syntax, else the text quoted
    with '"' and escaped with '\\'. Texts are stored without line breaks (each becomes a space). */
class StringType : public CustomCopyableType<juce::String>
{
public:
    /** The one-line text field that edits plain text values (lube/ui/StringTypeEditor.h). */
    class Editor;

    /** The process-wide instance, made on first use. Any thread. */
    static const StringType& getInstance();

    bool isComparable() const override { return true; }
    bool areComparable (const ValueData&, const ValueData&) const override { return true; }
    int compare (const ValueData& a, const ValueData& b) const override;

    // Editing and presentation are defined beside the editor, in lube/ui/StringTypeEditor.cpp.
    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;
    bool isPresentable() const override { return true; }
    void measure (const ValueData& payload, Extent& extent, const Style& style) const override;
    void present (const ValueData& payload, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                  const juce::Rectangle<int>& innerArea, const Style& style) const override;

    bool isPrettyPrintable() const override { return true; }
    juce::String prettyPrint (const ValueData& payload) const override { return getText (payload); }

    bool isSearchable() const override { return true; }
    bool matches (const ValueData& payload, const TextSearch& search) const override;

    bool isSerializable() const override { return true; }
    juce::String toText (const ValueData& payload) const override;

    /** Reads a bare word or a quoted text and stores it by the assign rule. */
    bool fromText (ValueData& payload, core::Ref<TokenStreamInternals>& tokens) const override;

    /** Stores text into a payload that did not hold this type: line breaks become spaces. */
    void initialise (ValueData& payload, const juce::String& text) const;

    /** Replaces the text of a payload of this type: trimmed, then line breaks become spaces. */
    void assign (ValueData& payload, const juce::String& text) const;

    /** The payload's text; the empty text when it holds none. */
    static const juce::String& getText (const ValueData& payload) noexcept;

    /** The text form of any text, as toText writes it. */
    static juce::String textForm (const juce::String& text);

    /** Reads a text written as textForm (a bare word or a quoted text) without storing it. */
    static bool readText (core::Ref<TokenStreamInternals>& tokens, juce::String& text);

protected:
    StringType() = default;
};

} // namespace lube
