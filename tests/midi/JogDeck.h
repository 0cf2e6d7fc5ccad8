#pragma once

#include "control/ControlCenter.h"

#include <atomic>

namespace midi_test
{

/** A jog wheel's deck: one scratch control that the jog presets serve, counting the scratches that
    reach it and keeping whether the last was touched (any thread). */
class JogDeck : public control::Controlled
{
public:
    JogDeck()
    {
        setFamily (control::FamilyIndex (9), control::DeviceIndex (1), "Deck");
        scratch = addControl (core::Owned<control::Control> (new control::ScratchMethodInputControl<JogDeck> (this, &JogDeck::setScratch)),
                              control::ControlIndex (1), "Scratch", "Scratch", control::ioIn);
    }

    bool getControlDescription (int index, control::ControlDescription& description) override
    {
        if (! Controlled::getControlDescription (index, description))
            return false;

        description.presetText = "ScratchJog";
        return true;
    }

    void setScratch (const control::ControlValue::ScratchData& data)
    {
        touched = data.touch;
        ++scratches;
    }

    control::ControlAddress scratch;
    std::atomic<int> scratches { 0 };
    std::atomic<bool> touched { false };
};

} // namespace midi_test
