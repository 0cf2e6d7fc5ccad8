#pragma once

#include "maquillage/layout/LiveInstanceCount.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A single-line editor that remembers the lines entered with Return: up and down arrows walk
    back and forth through them, one step past the newest giving an empty line. Listeners added
    after construction hear Return before the history takes the line and clears the editor.
    Message thread only. */
class TextEditorWithHistory : public juce::TextEditor,
                              private juce::TextEditor::Listener,
                              private LiveInstanceCount<TextEditorWithHistory>
{
public:
    explicit TextEditorWithHistory (int maximumLines);
    ~TextEditorWithHistory() override;

    /** The lines kept, oldest first. */
    const juce::StringArray& getHistory() const noexcept { return history; }

    using LiveInstanceCount<TextEditorWithHistory>::getLiveInstanceCount;

    // juce::TextEditor
    bool keyPressed (const juce::KeyPress& key) override;

private:
    // juce::TextEditor::Listener
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;

    void recall (int step);

    const int maximumLines;
    juce::StringArray history;
    int position = 0;

    JUCE_DECLARE_NON_COPYABLE (TextEditorWithHistory)
};

} // namespace maquillage
