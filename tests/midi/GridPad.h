#pragma once

#include "control/Controlled.h"
#include "control/MethodControls.h"
#include "tests/control/HandMadeAliases.h"

#include <atomic>

namespace midi_test
{

using namespace control;

/** Stands in for a pad of the session grid and a column's fader under the skin's aliases: "State"
    plays the pad while held, and the pad publishes its "PadState" (1 loaded, 3 playing) as an engine
    pad does; "ColumnVolume" keeps its level. */
class GridPad : public Controlled
{
public:
    GridPad (int column, int row)
    {
        setFamily (FamilyIndex (40), DeviceIndex (1), "GridPad");
        state = addControl (core::Owned<Control> (new LogicMethodValueControl<GridPad> (this, &GridPad::setState, &GridPad::getState)), ControlIndex (1), "State", "State", ioInOut);
        padState = addControl (core::Owned<Control> (new IntegerMethodOutputControl<GridPad> (this, &GridPad::getPadState)), ControlIndex (2), "PadState", "PadState", ioOut);
        volume = addControl (core::Owned<Control> (new NormalMethodValueControl<GridPad> (this, &GridPad::setVolume, &GridPad::getVolume)), ControlIndex (3), "ColumnVolume", "Column Volume", ioInOut);
        padAlias = "fam(PadColumn" + juce::String (column) + ")[0x" + juce::String::toHexString (row) + "]";
        columnAlias = "fam(Column)[0x" + juce::String::toHexString (column) + "]";
    }

    /** Registers the pad's and the column's aliases. */
    void addAliases (control_test::HandMadeAliases& aliases) const
    {
        aliases.addAlias (padAlias + ".State", state);
        aliases.addAlias (padAlias + ".PadState", padState);
        aliases.addAlias (columnAlias + ".ColumnVolume", volume);
    }

    void setState (bool on)
    {
        playing = on;
        broadcastOutputStates();
    }

    bool getState() { return playing; }
    int getPadState() { return playing ? 3 : 1; }
    void setVolume (double value) { level = value; }
    double getVolume() { return level; }

    ControlAddress state, padState, volume;
    juce::String padAlias, columnAlias;
    std::atomic<bool> playing { false };
    std::atomic<double> level { 0.0 };
};

} // namespace midi_test
