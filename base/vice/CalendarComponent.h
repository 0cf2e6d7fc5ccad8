#pragma once

#include "base/vice/CalendarComponentListener.h"
#include "base/vice/CalendarResources.h"
#include "base/vice/ColouredTextComponent.h"
#include "base/vice/StaticGradientComponent.h"

#include <array>
#include <memory>
#include <set>

namespace vice
{

/** A month calendar: year and month with previous and next buttons, the weekday names, six weeks of
    day cells and a line describing the day under the mouse. Every date it keeps is a day at 12:00
    local time; years stay within 1600 to 3000. Message thread only. */
class CalendarComponent : public juce::Component,
                          private juce::Button::Listener,
                          private ColouredTextComponentListener,
                          private juce::TextEditor::Listener
{
public:
    static constexpr int minimumYear = 1600;
    static constexpr int maximumYear = 3000;

    /** Shows the current month with today selected. The resources are not owned and must outlive
        the calendar. */
    CalendarComponent (const juce::String& name, CalendarResources& resources);
    ~CalendarComponent() override;

    /** Listeners are not owned. */
    void addListener (CalendarComponentListener* listener)    { listeners.insert (listener); }
    void removeListener (CalendarComponentListener* listener) { listeners.erase (listener); }

    /** Shows the month (0 to 11; 12 wraps to 0 and -1 to 11) unless a listener vetoes it. */
    void setMonth (int month);

    /** Shows the year (above 3000 wraps to 1600, below 1600 to 3000) unless a listener vetoes it. */
    void setYear (int year);

    /** Shows the date's month (unless vetoed) and, when asked, selects its day. */
    void setDate (juce::Time date, bool select);

    juce::Time getSelectedDate() const noexcept { return selectedDate; }
    juce::Time getDisplayedMonth() const noexcept { return displayedMonth; }

    /** Fills the labels and day cells from the displayed month, the selection and the resources. */
    void refresh();

    void setBackgroundColour (juce::Colour colour);
    void setHeaderColour (juce::Colour colour);
    void setBorderColour (juce::Colour colour);
    void setShowHeaderBand (bool show);
    void setShowBorder (bool show);
    void setDayOutlineColour (juce::Colour colour);

    /** The cell of week (0 to 5) and column (0 to 6). */
    ColouredTextComponent& getDayCell (int week, int column) { return *dayCells[(size_t) (week * 7 + column)]; }
    ColouredTextComponent& getWeekdayCell (int column)       { return *weekdayCells[(size_t) column]; }
    ColouredTextComponent& getYearLabel()                    { return yearLabel; }
    ColouredTextComponent& getMonthLabel()                   { return monthLabel; }
    ColouredTextComponent& getDescriptionLabel()             { return descriptionLabel; }
    juce::TextEditor& getYearEditor()                        { return yearEditor; }
    juce::Button& getPreviousMonthButton()                   { return *previousMonthButton; }
    juce::Button& getNextMonthButton()                       { return *nextMonthButton; }
    juce::Button& getPreviousYearButton()                    { return *previousYearButton; }
    juce::Button& getNextYearButton()                        { return *nextYearButton; }

    /** The day cell showing the selected date, or null. */
    ColouredTextComponent* getSelectedCell() const noexcept { return selectedCell; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    CalendarResources& resources;
    std::set<CalendarComponentListener*> listeners;

    ColouredTextComponent yearLabel { "Year" };
    ColouredTextComponent monthLabel { "Month" };
    std::array<std::unique_ptr<ColouredTextComponent>, 7> weekdayCells;
    std::array<std::unique_ptr<ColouredTextComponent>, 42> dayCells;
    ColouredTextComponent descriptionLabel { "Description" };
    juce::TextEditor yearEditor;
    std::array<StaticGradientComponent, 3> separators;
    std::unique_ptr<juce::DrawableButton> previousMonthButton, nextMonthButton, previousYearButton, nextYearButton;

    juce::Colour backgroundColour { juce::Colours::white };
    int marginY = 5;
    int marginX = 15;
    juce::Time displayedMonth;
    juce::Time selectedDate;
    ColouredTextComponent* selectedCell = nullptr;
    bool showHeaderBand = false;
    bool showBorder = false;
    juce::Colour headerColour { 0xffd3d3d3 };
    juce::Colour borderColour { 0xffd3d3d3 };

    /** True when every listener allows; stops at the first veto. */
    template <typename Ask>
    bool allListenersAllow (Ask&& ask);

    template <typename Call>
    void callListeners (Call&& call);

    bool isDayCell (const ColouredTextComponent& cell) const;
    void selectCell (ColouredTextComponent& cell);

    void buttonClicked (juce::Button* button) override;
    void textMouseEnter (ColouredTextComponent& cell, const juce::MouseEvent& e) override;
    void textMouseExit (ColouredTextComponent& cell, const juce::MouseEvent& e) override;
    void textMouseDown (ColouredTextComponent& cell, const juce::MouseEvent& e) override;
    void textMouseWheelMove (ColouredTextComponent& cell, const juce::MouseEvent& e, float deltaX, float deltaY) override;
    void textMouseDoubleClick (ColouredTextComponent& cell, const juce::MouseEvent& e) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;
    void textEditorFocusLost (juce::TextEditor&) override;

    JUCE_LEAK_DETECTOR (CalendarComponent)
};

} // namespace vice
