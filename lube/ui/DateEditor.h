#pragma once

#include "base/vice/CalendarComponentListener.h"
#include "lube/model/DateType.h"
#include "lube/ui/CustomValueEditor.h"

namespace lube
{

/** Shows a date value like a drop-down box and picks its day from a calendar in a pop-up menu
    (opened by a click, Return or the arrow keys). The chosen day is stored at 12:00 when the menu
    closes; closing the menu without choosing a day leaves the value untouched. Message thread only. */
class DateEditor : public CustomValueEditor<juce::Component>,
                   private vice::CalendarComponentListener
{
public:
    DateEditor();
    ~DateEditor() override;

    bool canEdit (const Value&) override { return true; }
    void valueChanged (Value*) override {}

    /** Opens the calendar pop-up when the editor has a subject; returns at once, the menu
        reporting back when it closes. */
    void showPopup();

    /** The calendar of the open pop-up, or null. */
    vice::CalendarComponent* getPopupCalendar() const noexcept { return popupCalendar; }

    void paintSurface (juce::Graphics& g, const Style& style) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void focusGained (FocusChangeType) override { repaint(); }
    void focusLost (FocusChangeType) override { repaint(); }

protected:
    /** The date type the editor reads and writes. */
    explicit DateEditor (const DateType& type);

private:
    const DateType& dateType;
    core::Ref<Value> workingValue { new Value() };
    bool dayPicked = false;
    juce::ComboBox dropDown;
    vice::CalendarComponent* popupCalendar = nullptr;

    void selectionChanged (vice::CalendarComponent& calendar) override;
    void popupClosed();

    JUCE_LEAK_DETECTOR (DateEditor)
};

} // namespace lube
