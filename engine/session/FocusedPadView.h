#pragma once

namespace marlowfen_engine
{

class FocusedPad;

/** What shows the focused pad in the editing panel (its timeline, the lists that follow its
    media's description): told when the focus moves or what it shows changes. Message thread. */
class FocusedPadView
{
public:
    virtual ~FocusedPadView() = default;
    /** A new cell, or the focused cell's media, region or envelope changed: read it all again. */
    virtual void focusedPadChanged (FocusedPad&) {}
    virtual void selectedPropertyChanged (FocusedPad&, int /*property*/) {}
    virtual void editLoopBpmModeChanged (FocusedPad&, bool /*on*/) {}
    virtual void playPositionChanged (FocusedPad&, double /*position*/) {}
};

} // namespace marlowfen_engine
