#pragma once

#include <juce_core/juce_core.h>

namespace marlowfen_engine
{

class Pad;

/** One command of the pad's table that reads and writes a plain setting of the pad. The control
    space's method controls bind one member function each; the pad's many settings share one
    setter, getter and trigger keyed by the command id, which this object supplies. Message thread. */
class PadSetting
{
public:
    PadSetting (Pad& owner, int commandId) noexcept : pad (owner), command (commandId) {}

    void setNormal (double value);
    double getNormal();
    void setLogic (bool on) { setNormal (on ? 1.0 : 0.0); }
    bool getLogic() { return getNormal() >= 0.5; }
    void setInteger (int value) { setNormal ((double) value); }
    int getInteger() { return (int) std::lround (getNormal()); }
    void setString (const juce::String& text);
    juce::String getString();
    void trigger();

private:
    Pad& pad;
    const int command;
};

} // namespace marlowfen_engine
