#include "mapping/KeyboardEvent.h"

namespace control
{

namespace keyboard_event
{
    constexpr int significantModifiers = juce::ModifierKeys::shiftModifier | juce::ModifierKeys::ctrlModifier
                                       | juce::ModifierKeys::altModifier;
    // Key codes use bits 0..28 (extended keys set bit 28); the three modifier bits go above them.
    constexpr std::uint32_t keyCodeMask = (1u << 29) - 1;
} // namespace keyboard_event

std::uint32_t KeyboardEvent::getKey() const
{
    const auto modifiers = (std::uint32_t) (keyPress.getModifiers().getRawFlags() & keyboard_event::significantModifiers);
    // X reports a letter key by its lower-case character where a mapping file names it in upper case;
    // the toolkit takes the two for the same key, and so must the key that finds a key's mappings.
    auto code = keyPress.getKeyCode();

    if (code >= 0 && code < 256)
        code = (int) juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) code);

    // shift 1, ctrl 2, alt 4: three bits above the key code.
    return ((std::uint32_t) code & keyboard_event::keyCodeMask) | (modifiers << 29);
}

juce::String KeyboardEvent::getDescription() const
{
    return keyPress.getTextDescription().replace (" + ", "+ ");
}

std::unique_ptr<juce::XmlElement> KeyboardEvent::createXml() const
{
    auto element = std::make_unique<juce::XmlElement> ("keyboard");
    element->setAttribute ("keys", keyPress.getTextDescription());
    return element;
}

bool KeyboardEvent::readXml (const juce::XmlElement& element)
{
    return element.hasTagName ("keyboard") && parseKeys (element.getStringAttribute ("keys"), keyPress);
}

bool KeyboardEvent::parseKeys (const juce::String& text, juce::KeyPress& keys)
{
    if (text.isEmpty())
    {
        keys = {};
        return true;
    }

    const auto parsed = juce::KeyPress::createFromDescription (text);

    // The toolkit falls back on the text's last character when it names no key ("no such key" reads
    // as Y): a text is taken only when it is the key's own description, give or take case and blanks.
    const auto bare = [] (const juce::String& s) { return s.removeCharacters (" \t"); };

    if (! parsed.isValid() || ! bare (parsed.getTextDescription()).equalsIgnoreCase (bare (text)))
        return false;

    keys = parsed;
    return true;
}

} // namespace control
