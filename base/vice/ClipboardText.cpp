/*
 * Reads the clipboard and decodes it by the kind of bytes found, then pastes the result into text
 * editors.
 */
#include "base/vice/ClipboardText.h"

#include "platform/x11/X11Clipboard.h"

namespace vice
{

namespace
{

juce::String latin1Text (const std::string& bytes)
{
    juce::String text;
    // A Latin-1 character takes at most two bytes in UTF-8.
    text.preallocateBytes (bytes.size() * 2);

    for (const auto byte : bytes)
        if (byte != 0)
            text += (juce::juce_wchar) (unsigned char) byte;

    return text;
}

} // namespace

std::optional<juce::String> textFromClipboard (InvalidUtf8 whenInvalid)
{
    const auto content = platform::readClipboardBytes();

    switch (content.kind)
    {
        case platform::ClipboardBytes::Kind::thisProgram:
            // The program's own copy is a string already.
            return juce::SystemClipboard::getTextFromClipboard();
        case platform::ClipboardBytes::Kind::utf8:
            return textFromOutside (content.bytes.data(), content.bytes.size(), whenInvalid);
        case platform::ClipboardBytes::Kind::latin1:
            return latin1Text (content.bytes);
        // Nothing to read and too much to read look the same to the caller.
        case platform::ClipboardBytes::Kind::none:
        case platform::ClipboardBytes::Kind::tooLarge:
            break;
    }

    return std::nullopt;
}

// Accepts the command modifier with V, or Shift with Insert.
bool isPasteKey (const juce::KeyPress& key)
{
    return key == juce::KeyPress ('v', juce::ModifierKeys::commandModifier, 0)
           || key == juce::KeyPress (juce::KeyPress::insertKey, juce::ModifierKeys::shiftModifier, 0);
}

bool pasteClipboardInto (juce::TextEditor& editor)
{
    if (editor.isReadOnly())
        return false;

    if (const auto text = textFromClipboard (InvalidUtf8::replace); text.has_value() && text->isNotEmpty())
        editor.insertTextAtCaret (*text);

    // Also true when there was no text to insert, so the key still counts as handled.
    return true;
}

} // namespace vice
