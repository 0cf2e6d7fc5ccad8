#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace control
{

/** The file choices and failure messages of the controller toolbar's import and export, replaceable
    so that they can be answered without a person. Message thread. */
struct ControllerFileDialogs
{
    /** The file chosen, or the null file when the user cancelled. */
    std::function<juce::File (const juce::String& title)> chooseFileToOpen = &openInChooser;
    /** Warns before replacing a file; the null file when the user cancelled. */
    std::function<juce::File (const juce::String& title, const juce::File& suggested)> chooseFileToSave = &saveInChooser;
    std::function<void (const juce::String& title, const juce::String& message)> showFailure = &showInMessageBox;

    static juce::File openInChooser (const juce::String& title);
    static juce::File saveInChooser (const juce::String& title, const juce::File& suggested);
    static void showInMessageBox (const juce::String& title, const juce::String& message);

    static constexpr const char* patterns = "*.mappings;*.mappings.xml";
};

} // namespace control
