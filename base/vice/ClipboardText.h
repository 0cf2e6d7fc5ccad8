#pragma once

#include "base/vice/TextUtilities.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace vice
{

/** The clipboard's text, read by the program itself: the toolkit's own read decodes whatever
    bytes another program sends with String::fromUTF8, which overlong forms overflow. Bytes from
    another program pass textFromOutside with the given policy; the legacy Latin-1 form is decoded
    byte by byte. No text, or a refused or oversized one, gives nothing. Message thread: it waits
    for the owner as the toolkit's read does. */
std::optional<juce::String> textFromClipboard (InvalidUtf8 whenInvalid);

/** The keys with which a text editor pastes. */
bool isPasteKey (const juce::KeyPress& key);

/** Pastes the clipboard's text (malformed sequences replaced) at the editor's caret, as the
    editor's own paste would; nothing for a read-only editor or an empty clipboard. Answers
    whether the paste key counts as handled, as the editor's key handling does: false only for a
    read-only editor. Message thread. */
bool pasteClipboardInto (juce::TextEditor& editor);

} // namespace vice
