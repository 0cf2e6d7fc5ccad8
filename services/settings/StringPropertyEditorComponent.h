#pragma once

#include "services/settings/PropertyComponent.h"

namespace settings
{

/** A text box for a setting: in text mode it edits the value's text form (any kind), otherwise the
    String payload. An edit is committed on Return, on loss of focus and on a click anywhere outside
    (the box holds a modal state while it has the focus); Escape drops it. */
class StringPropertyEditorComponent : public juce::Component,
                                      public PropertyComponent,
                                      private juce::TextEditor::Listener,
                                      public juce::SettableTooltipClient
{
public:
    StringPropertyEditorComponent (PropertyValue& value, bool textMode);
    ~StringPropertyEditorComponent() override;

    juce::TextEditor& getTextEditor() noexcept { return editor; }

    void resized() override;

private:
    void refreshFromValue() override;
    void commit();
    void endEdit();

    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;
    void focusOfChildComponentChanged (FocusChangeType) override;
    void inputAttemptWhenModal() override;

    juce::TextEditor editor;
    bool textMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StringPropertyEditorComponent)
};

} // namespace settings
