#include "lube/ui/DateEditor.h"

#include "base/vice/CalendarComponent.h"
#include "base/vice/PopupMenuCalendarComponent.h"
#include "lube/ui/ValueDisplay.h"

namespace lube
{

DateEditor::DateEditor() : DateEditor (DateType::getInstance())
{
}

DateEditor::DateEditor (const DateType& type) : dateType (type)
{
    addChildComponent (dropDown);
    setWantsKeyboardFocus (true);
    setRepaintsOnMouseActivity (true);
}

DateEditor::~DateEditor()
{
    if (popupCalendar != nullptr)
        popupCalendar->removeListener (this);
}

void DateEditor::resized()
{
    dropDown.setBounds (getLocalBounds());
}

void DateEditor::paintSurface (juce::Graphics& g, const Style& style)
{
    const auto w = getWidth(), h = getHeight();
    getLookAndFeel().drawComboBox (g, w, h, isMouseButtonDown(), w - h + 4, 0, h - 4, h, dropDown);

    if (isEnabled() && hasKeyboardFocus (false))
    {
        g.setColour (findColour (juce::TextButton::buttonColourId));
        g.drawRect (0, 0, w, h, 2);
    }

    if (const auto& subject = getSubject(); subject != nullptr)
        presentValue (*subject, g, { 1, 1, w - h + 3, h - 2 }, { 0, 0, w, h }, style);
}

bool DateEditor::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::returnKey && key != juce::KeyPress::upKey && key != juce::KeyPress::downKey)
        return false;

    showPopup();
    return true;
}

void DateEditor::mouseUp (const juce::MouseEvent&)
{
    showPopup();
}

void DateEditor::showPopup()
{
    const auto& subject = getSubject();

    if (subject == nullptr || popupCalendar != nullptr)
        return;

    *workingValue = *subject;
    dayPicked = false;
    auto time = juce::Time (DateType::get (workingValue->getData()));

    if (time.toMilliseconds() == 0)
        time = juce::Time::getCurrentTime();

    auto& resources = vice::CalendarResources::getInstance();
    auto calendar = std::make_shared<vice::CalendarComponent> (juce::String(), resources);
    calendar->setDate (time, true);
    calendar->addListener (this);
    calendar->setShowHeaderBand (true);
    calendar->setHeaderColour (juce::Colour (0xff555555));
    calendar->setBackgroundColour (juce::Colour (0xff151515));
    calendar->setDayOutlineColour (juce::Colour (230, 230, 230));
    calendar->setShowBorder (false);
    resources.weekdayColours.fill ({ juce::Colour (230, 230, 230), juce::Colour (0x00ffffff) });
    calendar->refresh();
    popupCalendar = calendar.get();

    juce::PopupMenu menu;
    menu.addCustomItem (1, std::make_unique<vice::PopupMenuCalendarComponent> (*calendar), nullptr);

    // The menu item refers to the calendar, so the calendar stays alive until the menu has gone.
    juce::Component::SafePointer<DateEditor> editor (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [editor, calendar] (int) mutable
                        {
                            if (editor != nullptr)
                                editor->popupClosed();
                        });
}

void DateEditor::popupClosed()
{
    if (popupCalendar != nullptr)
        popupCalendar->removeListener (this);

    popupCalendar = nullptr;

    // Closing without a choice leaves the value, and its listeners, alone.
    if (dayPicked && getSubject() != nullptr)
        *getSubject() = *workingValue;

    dayPicked = false;
}

void DateEditor::selectionChanged (vice::CalendarComponent& calendar)
{
    const auto millis = calendar.getSelectedDate().toMilliseconds();
    workingValue->setTypedData (dateType, [millis] (ValueData& data, bool) { DateType::set (data, millis); });
    dayPicked = true;
    repaint();
}

} // namespace lube
