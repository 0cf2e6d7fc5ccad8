/*
 * Draws a month grid and turns mouse, wheel and keyboard input into changes of two stored dates:
 * the first day of the displayed month and the selected day. Buttons, wheel and year editor go
 * through setMonth or setYear, which ask the listeners, store the new month, notify and then call
 * refresh. setDate handles year and month together and can also select, while a click inside the
 * displayed month takes the shorter path through selectCell. refresh rebuilds the cells from those
 * two dates and the resources, so edited resources need a refresh to show.
 */
#include "base/vice/CalendarComponent.h"

#include "base/vice/CalendarDates.h"

namespace vice
{

namespace calendar_component_detail
{

/** The image of a round arrow button: a pale ring around a dark disc with a minus (previous) or a
    plus (next) cut out of it. */
std::unique_ptr<juce::Drawable> makeArrowImage (bool next, float discAlpha)
{
    auto composite = std::make_unique<juce::DrawableComposite>();

    auto ring = std::make_unique<juce::DrawablePath>();
    juce::Path ringPath;
    ringPath.addEllipse (-10.0f, -10.0f, 120.0f, 120.0f);
    ring->setPath (ringPath);
    ring->setFill (juce::Colours::white.withAlpha (0.6f));
    // The composite deletes its children, so release hands the ring over to it.
    composite->addAndMakeVisible (ring.release());

    auto disc = std::make_unique<juce::DrawablePath>();
    juce::Path discPath;
    discPath.addEllipse (0.0f, 0.0f, 100.0f, 100.0f);
    discPath.addRectangle (22.0f, 43.0f, 56.0f, 14.0f);

    // The plus gets two short arms, y 22 to 43 and 57 to 78, instead of one long bar: under the
    // even-odd rule a bar crossing the horizontal one would fill the centre again.
    if (next)
    {
        discPath.addRectangle (43.0f, 22.0f, 14.0f, 21.0f);
        discPath.addRectangle (43.0f, 57.0f, 14.0f, 21.0f);
    }

    // Even-odd filling turns the rectangles, which lie inside the ellipse, into holes.
    discPath.setUsingNonZeroWinding (false);
    disc->setPath (discPath);
    disc->setFill (juce::Colours::black.withAlpha (discAlpha));
    composite->addAndMakeVisible (disc.release());

    composite->resetContentAreaAndBoundingBoxToFitChildren();
    return composite;
}

std::unique_ptr<juce::DrawableButton> makeArrowButton (bool next)
{
    auto button = std::make_unique<juce::DrawableButton> ("tabs", juce::DrawableButton::ImageFitted);
    const auto normal = makeArrowImage (next, 0.35f);
    const auto over = makeArrowImage (next, 0.8f);
    // setImages copies the drawables, so both local images may die on return.
    button->setImages (normal.get(), over.get());
    return button;
}

// Goes round within one year and carries nothing over: 12 gives 0 and -1 gives 11, and values
// further out give the same two results.
int wrapMonth (int month)
{
    return month >= 12 ? 0 : (month < 0 ? 11 : month);
}

int yearOf (juce::Time time)
{
    const auto year = time.getYear();
    return year == 0 ? 1000 : year;
}

// Keeps a fifth of the alpha, so 255 becomes 51. The cast picks withAlpha's 0 to 255 overload
// instead of the 0 to 1 float one.
juce::Colour dimmed (juce::Colour colour)
{
    return colour.withAlpha ((juce::uint8) std::min (255, juce::roundToInt (colour.getAlpha() * 0.2)));
}

} // namespace calendar_component_detail

CalendarComponent::CalendarComponent (const juce::String& name, CalendarResources& resourcesToUse)
    : juce::Component (name), resources (resourcesToUse)
{
    previousYearButton = calendar_component_detail::makeArrowButton (false);
    nextYearButton = calendar_component_detail::makeArrowButton (true);
    previousMonthButton = calendar_component_detail::makeArrowButton (false);
    nextMonthButton = calendar_component_detail::makeArrowButton (true);

    addAndMakeVisible (*previousYearButton);
    addAndMakeVisible (yearLabel);
    yearLabel.addListener (this);
    addAndMakeVisible (*nextYearButton);

    // Starts hidden and is added after the year label and buttons, so it lies over them once
    // shown. The 0 below means no length limit; only digits can be typed.
    addChildComponent (yearEditor);
    yearEditor.addListener (this);
    yearEditor.setInputRestrictions (0, "0123456789");
    yearEditor.setSelectAllWhenFocused (true);

    addAndMakeVisible (*previousMonthButton);
    addAndMakeVisible (monthLabel);
    monthLabel.addListener (this);
    addAndMakeVisible (*nextMonthButton);

    descriptionLabel.textColour = juce::Colour (0xff808080);
    addAndMakeVisible (descriptionLabel);

    for (auto& cell : weekdayCells)
    {
        cell = std::make_unique<ColouredTextComponent> ("DayOfWeek");
        addAndMakeVisible (*cell);
    }

    // Unlike the weekday cells, these report their mouse events here, through the same callbacks
    // as the year and month labels.
    for (auto& cell : dayCells)
    {
        cell = std::make_unique<ColouredTextComponent> ("DayOfMonth");
        cell->addListener (this);
        addAndMakeVisible (*cell);
    }

    for (auto& separator : separators)
    {
        addAndMakeVisible (separator);
        separator.setGradientEnabled (true);
    }

    for (auto* button : { previousYearButton.get(), nextYearButton.get(), previousMonthButton.get(), nextMonthButton.get() })
        button->addListener (this);

    // refresh dereferences the cells and reads both dates, so it has to come last.
    const auto today = juce::Time::getCurrentTime();
    selectedDate = calendar_dates::noonOf (today);
    displayedMonth = calendar_dates::dayAtNoon (calendar_component_detail::yearOf (today), today.getMonth(), 1);
    refresh();
}

CalendarComponent::~CalendarComponent()
{
    for (auto& cell : dayCells)
        cell->removeListener (this);

    yearLabel.removeListener (this);
    monthLabel.removeListener (this);
    yearEditor.removeListener (this);
}

// Walks a copy of the set, because a callback may add or remove listeners. One removed meanwhile
// fails the count test and is skipped; one added meanwhile is first heard in the next round. The
// set is ordered by pointer, so the calling order is not the order of registration.
template <typename Ask>
bool CalendarComponent::allListenersAllow (Ask&& ask)
{
    const auto snapshot = listeners;

    for (auto* listener : snapshot)
        if (listeners.count (listener) != 0 && ! ask (*listener))
            return false;

    return true;
}

// Reuses the walk above with an answer that is always true, so no listener can cut the round
// short.
template <typename Call>
void CalendarComponent::callListeners (Call&& call)
{
    allListenersAllow ([&] (CalendarComponentListener& l) { call (l); return true; });
}

// The year stays as it is even when the month wraps: one step past December 2024 shows January
// 2024.
void CalendarComponent::setMonth (int month)
{
    month = calendar_component_detail::wrapMonth (month);
    const auto target = calendar_dates::dayAtNoon (calendar_component_detail::yearOf (displayedMonth), month, 1);

    // The veto is asked before the test for an unchanged month, so listeners can be asked about
    // the month already shown.
    if (! allListenersAllow ([&] (auto& l) { return l.canChangeMonth (*this, target); }))
        return;

    if (month == displayedMonth.getMonth())
        return;

    // Stored before the callback so that listeners read the new month; the cells still hold the
    // old one until refresh.
    displayedMonth = target;
    callListeners ([&] (auto& l) { l.monthChanged (*this); });
    refresh();
}

void CalendarComponent::setYear (int year)
{
    // Steps past either end come out at the other: 3001 becomes 1600 and 1599 becomes 3000.
    if (year > maximumYear)
        year = minimumYear;

    if (year < minimumYear)
        year = maximumYear;

    // Day 1 exists in each month, so changing the year cannot roll over into the next month.
    const auto target = calendar_dates::dayAtNoon (year, displayedMonth.getMonth(), 1);

    if (! allListenersAllow ([&] (auto& l) { return l.canChangeYear (*this, target); }))
        return;

    if (year == calendar_component_detail::yearOf (displayedMonth))
        return;

    displayedMonth = target;
    callListeners ([&] (auto& l) { l.yearChanged (*this); });
    refresh();
}

// A veto ends the whole call, so the day is not selected either. Both questions come before
// anything is stored, which keeps a refused change from being half done.
void CalendarComponent::setDate (juce::Time date, bool select)
{
    const auto target = calendar_dates::firstOfMonth (date);
    const bool yearDiffers = calendar_component_detail::yearOf (target) != calendar_component_detail::yearOf (displayedMonth);
    const bool monthDiffers = target.getMonth() != displayedMonth.getMonth();

    if (yearDiffers || monthDiffers)
    {
        // Each question covers its own change alone. Going from March 2024 to May 2025, the year
        // is asked with 1 March 2025 and the month with 1 May 2024.
        const auto inTargetYear = calendar_dates::dayAtNoon (calendar_component_detail::yearOf (target), displayedMonth.getMonth(), 1);
        const auto inDisplayedYear = calendar_dates::dayAtNoon (calendar_component_detail::yearOf (displayedMonth), target.getMonth(), 1);

        if (yearDiffers && ! allListenersAllow ([&] (auto& l) { return l.canChangeYear (*this, inTargetYear); }))
            return;

        if (monthDiffers && ! allListenersAllow ([&] (auto& l) { return l.canChangeMonth (*this, inDisplayedYear); }))
            return;

        displayedMonth = target;

        if (yearDiffers)
            callListeners ([&] (auto& l) { l.yearChanged (*this); });

        if (monthDiffers)
            callListeners ([&] (auto& l) { l.monthChanged (*this); });
    }

    // Selected dates are kept at noon, so two times on the same day compare equal here and in
    // refresh.
    const auto day = calendar_dates::noonOf (date);

    if (select && day != selectedDate)
    {
        selectedDate = day;
        callListeners ([&] (auto& l) { l.selectionChanged (*this); });
        refresh();
    }
    else if (yearDiffers || monthDiffers)
    {
        refresh();
    }
}

// Overwrites each cell's text, date, colours and highlight, including a highlight left by the
// mouse. It sends no callbacks.
void CalendarComponent::refresh()
{
    yearLabel.text = juce::String (calendar_component_detail::yearOf (displayedMonth));
    monthLabel.text = resources.monthNames[(size_t) displayedMonth.getMonth()];

    // Brings any setting into 0 to 6. The remainder of a negative number is negative in C++, hence
    // the added 7: -1 becomes 6.
    const auto first = ((resources.firstDayOfWeek % 7) + 7) % 7;

    for (int k = 0; k < 7; ++k)
    {
        const auto weekday = (size_t) ((first + k) % 7);
        auto& cell = *weekdayCells[(size_t) k];
        cell.text = resources.dayNames[weekday];
        cell.textColour = resources.weekdayColours[weekday].first;
        cell.backgroundColour = resources.weekdayColours[weekday].second;
        cell.repaint();
    }

    // Number of cells before the 1st. With weeks starting on Monday (1), a month starting on
    // Wednesday (3) gives 2, and one starting on Sunday (0) gives 6. At most 6 + 31 = 37 cells are
    // needed, so 42 always hold the month.
    const auto lead = (displayedMonth.getDayOfWeek() - first + 7) % 7;
    // Stays null when the selected day is not among the 42 dates shown.
    selectedCell = nullptr;

    for (int i = 0; i < (int) dayCells.size(); ++i)
    {
        auto& cell = *dayCells[(size_t) i];
        // Negative offsets reach back into the previous month: with a lead of 2, cell 0 is two
        // days before the 1st.
        const auto date = calendar_dates::addDays (displayedMonth, i - lead);
        auto look = resources.lookUpDay (date);

        if (date.getMonth() != displayedMonth.getMonth())
        {
            look.textColour = calendar_component_detail::dimmed (look.textColour);
            look.backgroundColour = calendar_component_detail::dimmed (look.backgroundColour);
        }

        cell.text = juce::String (date.getDayOfMonth());
        cell.date = date;
        cell.description = look.description;
        cell.textColour = look.textColour;
        cell.backgroundColour = look.backgroundColour;
        cell.highlighted = date == selectedDate;

        if (cell.highlighted && selectedCell == nullptr)
            selectedCell = &cell;

        cell.repaint();
    }

    yearLabel.repaint();
    monthLabel.repaint();
}

namespace calendar_component_detail
{

// Skips the repaint when nothing changes; the field must belong to the component passed in.
template <typename T>
void setAndRepaint (juce::Component& component, T& field, const T& value)
{
    if (field == value)
        return;

    field = value;
    component.repaint();
}

} // namespace calendar_component_detail

void CalendarComponent::setBackgroundColour (juce::Colour colour) { calendar_component_detail::setAndRepaint (*this, backgroundColour, colour); }
void CalendarComponent::setHeaderColour (juce::Colour colour)     { calendar_component_detail::setAndRepaint (*this, headerColour, colour); }
void CalendarComponent::setBorderColour (juce::Colour colour)     { calendar_component_detail::setAndRepaint (*this, borderColour, colour); }
void CalendarComponent::setShowHeaderBand (bool show)             { calendar_component_detail::setAndRepaint (*this, showHeaderBand, show); }
void CalendarComponent::setShowBorder (bool show)                 { calendar_component_detail::setAndRepaint (*this, showBorder, show); }

// Every cell stores the colour, but only highlighted ones are repainted at once.
void CalendarComponent::setDayOutlineColour (juce::Colour colour)
{
    for (auto& cell : dayCells)
    {
        cell->outlineColour = colour;

        if (cell->highlighted)
            cell->repaint();
    }
}

void CalendarComponent::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (showHeaderBand)
    {
        // Top margin plus one row, computed as in resized, so the band ends where the weekday row
        // begins.
        const auto bandHeight = (float) marginY + (float) ((getHeight() - 2 * marginY) / 9);
        juce::LookAndFeel_V2::drawGlassLozenge (g, 0.0f, 0.0f, (float) getWidth(), bandHeight, headerColour,
                                                0.0f, 0.0f, true, true, true, true);
    }

    if (showBorder)
    {
        g.setColour (borderColour);
        g.drawRect (0, 0, getWidth(), getHeight(), 1);
    }
}

// Divides the height into nine rows (header, weekdays, six weeks, description) and the width into
// seven columns. At 300 by 200 the margins are 20 and 4, a row is (200 - 8) / 9 = 21 and a column
// (300 - 40) / 7 = 37; the remainders stay unused at the right and bottom.
void CalendarComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    marginX = (int) (w * 0.067);
    marginY = (int) (h * 0.022);
    const auto a = (h - 2 * marginY) / 9;
    const auto c = (w - 2 * marginX) / 7;

    previousYearButton->setBounds (marginX, marginY, a, a);
    yearLabel.setBounds (marginX + a, marginY, 2 * a, a);
    // Four row heights cover the previous button (one), the label (two) and the next button (one).
    yearEditor.setBounds (marginX, marginY, 4 * a, a);
    yearEditor.applyFontToAllText (yearLabel.font);
    nextYearButton->setBounds (marginX + 3 * a, marginY, a, a);
    previousMonthButton->setBounds (marginX + 5 * a, marginY, a, a);
    // The width ends the label exactly where the next button starts, at w - marginX - a.
    monthLabel.setBounds (marginX + 6 * a, marginY, w - 7 * a - 2 * marginX, a);
    nextMonthButton->setBounds (w - marginX - a, marginY, a, a);

    separators[0].setBounds (marginX / 2, marginY + a, w - marginX, 1);

    for (int k = 0; k < 7; ++k)
        weekdayCells[(size_t) k]->setBounds (marginX + k * c, marginY + a, c, a);

    separators[1].setBounds (marginX / 2, marginY + 2 * a - 2, w - marginX, 1);

    for (int r = 0; r < 6; ++r)
        for (int k = 0; k < 7; ++k)
            getDayCell (r, k).setBounds (marginX + k * c, marginY + (2 + r) * a, c, a);

    separators[2].setBounds (marginX / 2, marginY + 8 * a + 1, w - marginX, 1);
    descriptionLabel.setBounds (marginX + a, marginY + 8 * a, w - 2 * marginX - a, a);
}

// Compares addresses. The mouse callbacks need it because the year and month labels report through
// them too.
bool CalendarComponent::isDayCell (const ColouredTextComponent& cell) const
{
    return std::any_of (dayCells.begin(), dayCells.end(), [&] (const auto& c) { return c.get() == &cell; });
}

// Moves the highlight without a refresh, so it suits only a cell of the month already displayed.
void CalendarComponent::selectCell (ColouredTextComponent& cell)
{
    selectedDate = cell.date;

    // The old highlight goes first, so the new cell ends up highlighted even if both are the same.
    if (selectedCell != nullptr)
    {
        selectedCell->highlighted = false;
        selectedCell->repaint();
    }

    cell.highlighted = true;
    cell.repaint();
    selectedCell = &cell;
    callListeners ([&] (auto& l) { l.selectionChanged (*this); });
}

void CalendarComponent::buttonClicked (juce::Button* button)
{
    if (button == previousMonthButton.get())
        setMonth (displayedMonth.getMonth() - 1);
    else if (button == nextMonthButton.get())
        setMonth (displayedMonth.getMonth() + 1);
    else if (button == previousYearButton.get())
        setYear (calendar_component_detail::yearOf (displayedMonth) - 1);
    else if (button == nextYearButton.get())
        setYear (calendar_component_detail::yearOf (displayedMonth) + 1);
}

// Hovering uses the same highlight flag as the selection, which is why textMouseExit has to tell
// them apart.
void CalendarComponent::textMouseEnter (ColouredTextComponent& cell, const juce::MouseEvent& e)
{
    if (! isDayCell (cell))
        return;

    cell.highlighted = true;
    cell.repaint();
    descriptionLabel.text = cell.description;
    descriptionLabel.repaint();
    callListeners ([&] (auto& l) { l.dayEntered (*this, cell, e); });
}

void CalendarComponent::textMouseExit (ColouredTextComponent& cell, const juce::MouseEvent& e)
{
    if (! isDayCell (cell))
        return;

    // The selected day keeps its highlight when the mouse leaves.
    if (cell.date != selectedDate)
    {
        cell.highlighted = false;
        cell.repaint();
    }

    descriptionLabel.text = {};
    descriptionLabel.repaint();
    callListeners ([&] (auto& l) { l.dayExited (*this, cell, e); });
}

void CalendarComponent::textMouseDown (ColouredTextComponent& cell, const juce::MouseEvent& e)
{
    if (! isDayCell (cell))
        return;

    // Comparing months is enough, since the grid reaches only into the neighbouring months.
    // setDate takes the date by value, so refresh may rewrite this cell meanwhile.
    if (cell.date.getMonth() != displayedMonth.getMonth())
        setDate (cell.date, true);
    else if (cell.date != selectedDate)
        selectCell (cell);

    callListeners ([&] (auto& l) { l.dayClicked (*this, cell, e); });
}

void CalendarComponent::textMouseWheelMove (ColouredTextComponent& cell, const juce::MouseEvent&, float deltaX, float deltaY)
{
    // One step per event, whatever the distance; anything not positive on both axes counts as -1.
    const auto step = (deltaY > 0.0f || deltaX > 0.0f) ? 1 : -1;

    if (&cell == &monthLabel)
        setMonth (displayedMonth.getMonth() + step);
    else if (&cell == &yearLabel)
        setYear (calendar_component_detail::yearOf (displayedMonth) + step);
}

void CalendarComponent::textMouseDoubleClick (ColouredTextComponent& cell, const juce::MouseEvent&)
{
    if (&cell != &yearLabel)
        return;

    // The editor must be visible before it can take the focus. Gaining focus selects the whole
    // year, so typing replaces it.
    yearEditor.setText (juce::String (calendar_component_detail::yearOf (displayedMonth)), juce::dontSendNotification);
    yearEditor.setVisible (true);
    yearEditor.grabKeyboardFocus();
}

void CalendarComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    yearEditor.setVisible (false);
    // An empty editor reads as 0, which setYear wraps to 3000.
    setYear (yearEditor.getText().getIntValue());
}

void CalendarComponent::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    yearEditor.setVisible (false);
}

// Clicking elsewhere drops the typed year, as Escape does.
void CalendarComponent::textEditorFocusLost (juce::TextEditor&)
{
    yearEditor.setVisible (false);
}

} // namespace vice
