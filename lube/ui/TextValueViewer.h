#pragma once

#include "lube/ui/ValueViewer.h"

namespace lube
{

/** What the viewers that show a value as a text share: the text, taken from the value when it is
    attached and when it changes. They let clicks through. Message thread only. */
class TextValueViewer : public CustomValueViewer<juce::Component>
{
public:
    void valueChanged (Value* value) override;

    /** The text shown now; empty without a value. */
    const juce::String& getText() const noexcept { return text; }

protected:
    explicit TextValueViewer (const juce::String& componentName);

    /** The text of a value this viewer can show. */
    virtual juce::String textOf (const Value& value) = 0;

    void subjectAttached() override;
    void subjectDetached() override;

private:
    juce::String text;

    void showText (const juce::String& newText);
};

} // namespace lube
