#pragma once

#include "base/vice/CalendarComponent.h"

namespace vice
{

/** A calendar as the item of a pop-up menu: choosing a day closes the menu. The calendar is not
    owned; the menu keeps its items for a while after it closes, so either may be deleted first.
    Message thread only. */
class PopupMenuCalendarComponent : public juce::PopupMenu::CustomComponent,
                                   private CalendarComponentListener
{
public:
    explicit PopupMenuCalendarComponent (CalendarComponent& calendar);
    ~PopupMenuCalendarComponent() override;

    void getIdealSize (int& idealWidth, int& idealHeight) override;

private:
    juce::Component::SafePointer<CalendarComponent> calendar;

    void selectionChanged (CalendarComponent&) override;

    JUCE_LEAK_DETECTOR (PopupMenuCalendarComponent)
};

} // namespace vice
