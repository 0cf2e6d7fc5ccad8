#pragma once

#include "mapping/Event.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace control
{

/** A computer-keyboard event: one key with the modifier keys held with it. A press and its release
    are the same event; only shift, control and alt tell two combinations of one key apart. */
class KeyboardEvent : public Event
{
public:
    KeyboardEvent() = default;
    explicit KeyboardEvent (const juce::KeyPress& keys) : keyPress (keys) {}

    const juce::KeyPress& getKeyPress() const noexcept { return keyPress; }

    std::uint32_t getKey() const override;
    Event* clone() const override { return new KeyboardEvent (*this); }

    /** The combination's parts joined with "+ ", as the mapping editors show it. */
    juce::String getDescription() const;

    /** An element "keyboard" whose "keys" attribute is the key press's text description. */
    std::unique_ptr<juce::XmlElement> createXml() const;
    /** Reads such an element; false (event unchanged) for another element or keys that name no key. */
    bool readXml (const juce::XmlElement& element);

    /** The empty text reads as no key; any other text must name a key. False leaves the key press alone. */
    static bool parseKeys (const juce::String& text, juce::KeyPress& keys);

private:
    juce::KeyPress keyPress;
};

} // namespace control
