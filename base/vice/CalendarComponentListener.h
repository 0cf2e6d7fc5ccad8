#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

class CalendarComponent;
class ColouredTextComponent;

/** Hears a calendar's days, selection and month changes, and may veto a change of month or year.
    The vetoes allow by default; every other callback does nothing. */
class CalendarComponentListener
{
public:
    virtual ~CalendarComponentListener() = default;

    virtual void dayEntered (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void dayExited (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void dayClicked (CalendarComponent&, ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void selectionChanged (CalendarComponent&) {}
    /** Asked with the first day of the month that would be shown. */
    virtual bool canChangeMonth (CalendarComponent&, juce::Time /*firstOfMonth*/) { return true; }
    virtual void monthChanged (CalendarComponent&) {}
    /** Asked with the first day of the month that would be shown. */
    virtual bool canChangeYear (CalendarComponent&, juce::Time /*firstOfMonth*/) { return true; }
    virtual void yearChanged (CalendarComponent&) {}
};

} // namespace vice
