/*
 * Hosts a calendar at a fixed 200 by 150 inside a menu item and triggers that item when the
 * calendar reports a selection. The false given to CustomComponent keeps ordinary clicks, such as
 * those on other parts of the calendar, from triggering it.
 */
#include "base/vice/PopupMenuCalendarComponent.h"

namespace vice
{

PopupMenuCalendarComponent::PopupMenuCalendarComponent (CalendarComponent& calendarToShow)
    : juce::PopupMenu::CustomComponent (false), calendar (&calendarToShow)
{
    calendarToShow.addListener (this);
    calendarToShow.setBounds (0, 0, 200, 150);
    addAndMakeVisible (calendarToShow);
}

PopupMenuCalendarComponent::~PopupMenuCalendarComponent()
{
    // The safe pointer turns null if the calendar was deleted first.
    if (calendar != nullptr)
    {
        calendar->removeListener (this);
        removeChildComponent (calendar);
    }
}

void PopupMenuCalendarComponent::getIdealSize (int& idealWidth, int& idealHeight)
{
    idealWidth = 200;
    idealHeight = 150;
}

void PopupMenuCalendarComponent::selectionChanged (CalendarComponent&)
{
    triggerMenuItem();
}

} // namespace vice
