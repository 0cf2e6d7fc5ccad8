#pragma once

#include "control/ModifierCondition.h"
#include "mapping/Event.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace midi
{

/** A message from a MIDI input, with the modifier condition it was stamped with. A controller may be
    read at 14 bits: resolution 1 reads data byte 2 as the high part, resolution 2 pairs the message
    (the low 7 bits) with the event of its high part. */
class MidiEvent : public control::Event
{
public:
    enum Resolution
    {
        plain = 0,
        highByte = 1,
        paired = 2
    };

    MidiEvent() = default;
    explicit MidiEvent (const juce::MidiMessage& message, int resolution = plain);
    /** A paired 14-bit controller: this message holds the low part, `high` the high part. */
    MidiEvent (const juce::MidiMessage& low, const MidiEvent& high);
    MidiEvent (const MidiEvent& other);
    MidiEvent& operator= (const MidiEvent& other);

    const juce::MidiMessage& getMessage() const noexcept { return message; }
    double getTimeStamp() const noexcept { return message.getTimeStamp(); }
    int getResolution() const noexcept { return resolution; }

    bool isHiRes() const noexcept;
    /** The value on a 14-bit scale (0..16383); 0 for a message that carries none. */
    int getHiResValue() const noexcept;
    /** In a pair, that of the high part. */
    int getControllerNumber() const noexcept;

    /** Notes and their releases, controllers, pitch wheel and the other channel messages: the kind,
        channel and note or controller number. A note-on and its note-off share the key. */
    std::uint32_t getKey() const override;
    Event* clone() const override { return new MidiEvent (*this); }

    const control::ModifierCondition& getCondition() const noexcept { return condition; }
    void setCondition (const control::ModifierCondition& newCondition) noexcept { condition = newCondition; }

private:
    juce::MidiMessage message;
    int resolution = plain;
    std::unique_ptr<MidiEvent> high;
    control::ModifierCondition condition;
};

} // namespace midi
