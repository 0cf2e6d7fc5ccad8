/*
 * Routes each event to one output by its message type, after publishing its time. Notes go out as
 * on or off, while controllers and the pitch wheel share the centre and note options but differ in
 * scale: 16383 at high resolution, 127 otherwise.
 */
#include "mapping/midi/MidiEventDispatch.h"

namespace midi
{

MidiEventDispatch::MidiEventDispatch()
{
    addInput ("incoming", incoming, incoming->defaultString());
    addOutput ("trigger", trigger);
    addOutput ("logic", logic);
    addOutput ("normal", normal);
    addOutput ("timeStamp", timeStamp);
    addInput ("useCenteredCCandPW", useCentered, useCentered->defaultString());
    // This text must stay equal to the one isDefaultCentreRange compares with.
    addInput ("centerCCandPWvalueRange", centreRange, "64 64");
    addInput ("interpretCCasNote", controllerAsNote, controllerAsNote->defaultString());
}

void MidiEventDispatch::process (mapping::ChipPin*)
{
    const auto& event = incoming->get();
    const auto& message = event.getMessage();
    // JUCE time stamps of MIDI input are in seconds.
    timeStamp->set (event.getTimeStamp() * 1000.0);

    // A note-on with velocity 0 counts as off. High resolution is tested before isController,
    // since a 14-bit controller satisfies both.
    if (message.isNoteOnOrOff())
        logic->set (message.isNoteOn (false));
    else if (event.isHiRes())
        dispatchHiRes (event.getHiResValue());
    else if (message.isController())
        dispatchController (message.getControllerValue());
    else if (message.isProgramChange())
        trigger->fire();
}

bool MidiEventDispatch::isDefaultCentreRange() const
{
    juce::String text;
    return centreRange->toString (text) && text == "64 64";
}

void MidiEventDispatch::dispatchHiRes (int value)
{
    if (controllerAsNote->get())
    {
        logic->set (value != 0);
        return;
    }

    // The default range stands for the wheel's own centre; any other range is compared as it stands.
    const auto atCentre = isDefaultCentreRange()
                              ? value == 8192
                              : (int) (std::uint16_t) centreRange->get (0) <= value && value <= (int) (std::uint16_t) centreRange->get (1);

    // At the centre 8192 / 16383 would be about 0.50003, hence the exact 0.5.
    normal->set (useCentered->get() && atCentre ? 0.5f : (float) value / 16383.0f);
}

void MidiEventDispatch::dispatchController (int value)
{
    if (controllerAsNote->get())
    {
        logic->set (value != 0);
        return;
    }

    // Both bounds are inclusive: with 64 64, only 64 reads as 0.5 instead of about 0.504.
    const auto atCentre = juce::jlimit (0, 255, centreRange->get (0)) <= value && value <= juce::jlimit (0, 255, centreRange->get (1));
    normal->set (useCentered->get() && atCentre ? 0.5f : (float) value / 127.0f);
}

} // namespace midi
