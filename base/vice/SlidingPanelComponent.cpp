/*
 * Lays the panels side by side on one long strip inside a clipping component and shows one of them
 * by moving the strip. Clicks and direct calls end in showPanel, which changes the current index,
 * starts the slide, tells the listeners and then updates buttons and layout. The current index is
 * the shared state: the dots read it when they paint, and the button states, the title and the
 * strip's position are derived from it. Button states are updated before the layout, because the
 * header's height depends on whether the back button is active.
 */
#include "base/vice/SlidingPanelComponent.h"

namespace vice
{

namespace sliding_panel_detail
{

constexpr int headerHeight = 30;
constexpr int arrowWidth = 30;
constexpr int backToFirstButtonWidth = 60;

} // namespace sliding_panel_detail

// One entry of the strip. The name is the key for lookups and stays as given, while the title
// starts equal to it and can be changed.
struct SlidingPanelComponent::Panel
{
    Panel (juce::Component& panelStrip, juce::Component* panelComponent, std::unique_ptr<DotButton> panelDot,
           const juce::String& panelName, bool deletesComponent)
        : strip (panelStrip), component (panelComponent), dot (std::move (panelDot)),
          name (panelName), title (panelName), deleteComponent (deletesComponent)
    {
    }

    ~Panel()
    {
        // The safe pointer turns null when the component was deleted elsewhere, so there is
        // nothing left to delete or hand back.
        if (component == nullptr)
            return;

        if (deleteComponent)
            delete component.getComponent();
        else if (component->getParentComponent() == &strip)
            strip.removeChildComponent (component.getComponent()); // handed back, no longer shown
    }

    juce::Component& strip;
    juce::Component::SafePointer<juce::Component> component;
    std::unique_ptr<DotButton> dot;
    juce::String name, title;
    bool deleteComponent;

    JUCE_LEAK_DETECTOR (Panel)
};

SlidingPanelComponent::DotButton::DotButton (SlidingPanelComponent& panelOwner, int panelIndex)
    : juce::Button ({}), owner (panelOwner), index (panelIndex)
{
}

void SlidingPanelComponent::DotButton::paintButton (juce::Graphics& g, bool, bool)
{
    // A 20 pixel dot gets an inset of 5 and a circle of 10. The lower limit of 0 matters when the
    // layout makes the dot flat: a height of 4 less 10 would be negative.
    const auto inset = getWidth() / 4;
    const juce::Rectangle<float> dot ((float) inset, (float) inset, (float) std::max (0, getWidth() - 2 * inset),
                                      (float) std::max (0, getHeight() - 2 * inset));
    g.setColour (juce::Colour (0xffffffff));

    if (index == owner.getCurrentIndex())
        g.fillEllipse (dot);
    else
        g.drawEllipse (dot, 1.0f);
}

SlidingPanelComponent::SlidingPanelComponent (int panelStyle)
    : style (panelStyle),
      nextButton (std::make_unique<juce::TextButton> (juce::String(), ">")),
      backButton (std::make_unique<juce::TextButton> (juce::String(), "<"))
{
    addAndMakeVisible (clip);
    // A JUCE parent clips its children, so the panels beside the shown one stay out of sight
    // although they are on the strip.
    clip.addAndMakeVisible (strip);

    // Each style shows only its own buttons; the others exist but stay out of the component.
    if (style == sideArrows)
    {
        listenAndShow (*nextButton);
        listenAndShow (*backButton);
    }
    else if (style == titledHeader)
    {
        titleLabel.setJustificationType (juce::Justification::centred);
        addAndMakeVisible (titleLabel);
        listenAndShow (*backButton);
    }
    else if (style == backToFirstHeader)
    {
        backButton->setButtonText (TRANS ("BACK"));
        listenAndShow (*backButton);
    }

    updateButtons();
}

SlidingPanelComponent::~SlidingPanelComponent()
{
    // Members are destroyed in reverse order of declaration, so the strip would go before the
    // panels, whose destructors still use it.
    panels.clear();
}

void SlidingPanelComponent::listenAndShow (juce::Button& button)
{
    button.addListener (this);
    addAndMakeVisible (button);
}

void SlidingPanelComponent::adoptButton (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> button)
{
    // The assignment deletes the old button, which thereby leaves this component. A null button
    // empties the slot, which is why the layout and updateButtons test for it.
    slot = std::move (button);

    if (slot != nullptr)
        listenAndShow (*slot);

    resized();
}

int SlidingPanelComponent::addPanel (const juce::String& name, juce::Component* component, bool deleteComponent,
                                     int index)
{
    if (const auto existing = indexOfPanel (name); existing >= 0)
        return existing;

    // With three panels, -1 and 7 both become 3, which appends; 1 stays 1 and the panels from
    // there on move up.
    const auto n = index < 0 ? panels.size() : std::min (index, panels.size());
    auto dot = std::make_unique<DotButton> (*this, n);
    dot->addListener (this);
    addAndMakeVisible (*dot);
    // Every panel has a dot in every style, only hidden where unused, so renumbering needs no null
    // checks.
    dot->setVisible (style == dotNavigation);
    panels.insert (n, new Panel (strip, component, std::move (dot), name, deleteComponent));

    // Dots after an insertion stand for the panels that moved up.
    for (int i = n + 1; i < panels.size(); ++i)
        panels[i]->dot->setIndex (i);

    if (component != nullptr)
    {
        setActive (*component, n == currentIndex);
        // Comes after setActive and makes the component visible whatever that chose, so a
        // neighbour can be seen while the strip slides.
        strip.addAndMakeVisible (component);
    }

    updateButtons();
    resized();

    // Going through showPanel moves the index from -1 to 0 and tells the listeners.
    if (panels.size() == 1 && n == 0 && currentIndex != 0)
        showPanel (0);

    return n;
}

void SlidingPanelComponent::removePanel (int index)
{
    if (! juce::isPositiveAndBelow (index, panels.size()))
        return;

    panels.remove (index); // the array gives memory back as it empties

    // Removing the last of three panels while it is shown moves the index from 2 to 1. Removing
    // the only panel gives -1, the same state as before the first one was added.
    if (currentIndex >= panels.size())
        currentIndex = panels.size() - 1;

    for (int i = 0; i < panels.size(); ++i)
        panels[i]->dot->setIndex (i);

    updateButtons();
    resized();
}

void SlidingPanelComponent::removePanel (const juce::String& name)
{
    removePanel (indexOfPanel (name));
}

void SlidingPanelComponent::removeAllPanels()
{
    // Back to "none shown", so the next panel added is shown at once.
    currentIndex = -1;
    panels.clear();
    updateButtons();
    resized();
}

int SlidingPanelComponent::indexOfPanel (const juce::String& name) const
{
    for (int i = 0; i < panels.size(); ++i)
        if (panels[i]->name == name)
            return i;

    return -1;
}

juce::String SlidingPanelComponent::getPanelTitle (int index) const
{
    return juce::isPositiveAndBelow (index, panels.size()) ? panels[index]->title : juce::String();
}

void SlidingPanelComponent::setPanelTitle (int index, const juce::String& title)
{
    if (! juce::isPositiveAndBelow (index, panels.size()))
        return;

    panels[index]->title = title;
    updateButtons();
}

juce::Component* SlidingPanelComponent::panelComponent (int index) const
{
    // Null has two meanings here: the index is out of range, or the panel has no living component.
    // Callers treat both alike.
    return juce::isPositiveAndBelow (index, panels.size()) ? panels[index]->component.getComponent() : nullptr;
}

void SlidingPanelComponent::showPanel (int index)
{
    if (! juce::isPositiveAndBelow (index, panels.size()))
        return;

    // The panel that leaves takes no more input during the slide. Before the first panel the index
    // is -1 and there is nothing to disable.
    if (auto* shown = panelComponent (currentIndex))
        shown->setEnabled (false);

    // Showing the current panel again skips the slide and the listeners but still enables it and
    // updates the layout below.
    if (index != currentIndex)
    {
        // The index changes before the listeners are told, so one that asks for it already gets
        // the new value.
        const auto previous = std::exchange (currentIndex, index);
        // Panel 2 at a panel width of 300 puts the strip at x = -600.
        auto target = strip.getBounds().withX (-index * panelWidth);

        if (panelWidth != 0 && previous != -1)
            juce::Desktop::getInstance().getAnimator().animateComponent (&strip, target, 1.0f, animationDuration,
                                                                         false, 0.0, 0.0);
        else
            strip.setBounds (strip.getBounds().withX (0));

        notifyListeners();
    }

    // Looked up afresh, because a listener may have called showPanel and moved the index on; the
    // panel enabled is then the one really shown.
    if (auto* shown = panelComponent (currentIndex))
    {
        // Called by hand: sliding into view does not change the component's visible flag, so JUCE
        // would not report it.
        shown->visibilityChanged();
        shown->setEnabled (true);
    }

    updateButtons();
    resized();
    // The dots choose between filled and outlined when they paint, so they need a repaint after
    // the index changed.
    repaint();
}

void SlidingPanelComponent::showNextPanel()
{
    if (currentIndex < panels.size() - 1)
        showPanel (currentIndex + 1);
}

void SlidingPanelComponent::showPreviousPanel()
{
    if (currentIndex > 0)
        showPanel (currentIndex - 1);
}

void SlidingPanelComponent::notifyListeners()
{
    // From the last added to the first; a listener may remove itself (or others) meanwhile.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->slidingPanelChanged (currentIndex);
}

void SlidingPanelComponent::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.addIfNotAlreadyThere (listener);
    // The index is -1 while no panel is shown, so listeners must accept that value. Adding a
    // listener twice keeps one entry but calls it again.
    listener->slidingPanelChanged (currentIndex);
}

void SlidingPanelComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void SlidingPanelComponent::setShowsHeader (bool shouldShowHeader)
{
    showsHeader = shouldShowHeader;
    resized();
}

void SlidingPanelComponent::setNextButton (std::unique_ptr<juce::Button> button)
{
    adoptButton (nextButton, std::move (button));
}

void SlidingPanelComponent::setBackButton (std::unique_ptr<juce::Button> button)
{
    adoptButton (backButton, std::move (button));
}

juce::TextButton* SlidingPanelComponent::setExtraButton (const juce::String& text, juce::Button::Listener* listener)
{
    // The previous extra button is deleted here, so a pointer returned by an earlier call is no
    // longer valid.
    extraButton = std::make_unique<juce::TextButton> ("extraButton");
    extraButton->setButtonText (text);
    extraButton->addListener (listener);
    addAndMakeVisible (*extraButton);
    return extraButton.get();
}

std::unique_ptr<juce::Component> SlidingPanelComponent::setHeaderLeftComponent (std::unique_ptr<juce::Component> component)
{
    // Detached first, so that the caller gets back a component without a parent.
    if (headerLeftComponent != nullptr)
        removeChildComponent (headerLeftComponent.get());

    auto previous = std::exchange (headerLeftComponent, std::move (component));

    if (headerLeftComponent != nullptr)
        addAndMakeVisible (*headerLeftComponent);

    return previous;
}

void SlidingPanelComponent::closeParentDialog()
{
    // Without an enclosing dialog nothing happens, and this component stays visible.
    if (auto* dialog = findParentComponentOfClass<juce::DialogWindow>())
    {
        dialog->exitModalState (1);
        setVisible (false);
    }
}

void SlidingPanelComponent::buttonClicked (juce::Button* button)
{
    // No range checks are needed, as showPanel ignores an index below 0 or past the end.
    if (button == nextButton.get())
        showPanel (currentIndex + 1);
    else if (button == backButton.get())
        showPanel (style == backToFirstHeader ? 0 : currentIndex - 1);
    else if (auto* dot = dynamic_cast<DotButton*> (button))
        showPanel (dot->getIndex());
}

void SlidingPanelComponent::setActive (juce::Component& component, bool active) const
{
    // Both states are set every time, so that switching the hiding mode never leaves a button
    // disabled for good (hidden buttons are enabled, shown ones may be disabled).
    component.setEnabled (active || hidesUnavailableButtons);
    component.setVisible (active || ! hidesUnavailableButtons);
}

bool SlidingPanelComponent::isActive (const juce::Component& component) const
{
    // Both flags are tested because an inactive button is disabled in one hiding mode and
    // invisible in the other.
    return component.isEnabled() && component.isVisible();
}

void SlidingPanelComponent::setHidesUnavailableButtons (bool shouldHide)
{
    hidesUnavailableButtons = shouldHide;
    updateButtons();
}

void SlidingPanelComponent::updateButtons()
{
    // With one panel or none both buttons are inactive. With three, index 0 leaves only next
    // active, index 1 both, and index 2 only back.
    const auto several = panels.size() > 1;

    if (nextButton != nullptr)
        setActive (*nextButton, several && currentIndex != panels.size() - 1);

    if (backButton != nullptr)
        setActive (*backButton, several && currentIndex != 0);

    titleLabel.setText (getPanelTitle (currentIndex), juce::dontSendNotification);
}

void SlidingPanelComponent::resized()
{
    using namespace sliding_panel_detail;
    // Reads the state that updateButtons left behind, so a caller that changes the panels or the
    // index must run that first.
    const auto backShown = panels.size() > 1 && backButton != nullptr && isActive (*backButton);
    // With side arrows a width of 360 leaves panels of 300; the other styles use the full width.
    panelWidth = style == sideArrows ? getWidth() - 2 * arrowWidth : getWidth();
    panelHeight = getHeight();
    juce::Rectangle<int> clipBounds;

    if (style == sideArrows)
    {
        clipBounds = { arrowWidth, 0, panelWidth, panelHeight };
        if (backButton != nullptr)
            backButton->setBounds (0, 0, arrowWidth, panelHeight);
        if (nextButton != nullptr)
            nextButton->setBounds (getWidth() - arrowWidth, 0, arrowWidth, panelHeight);
    }
    else if (style == titledHeader)
    {
        // The panels start below the header whatever shows it: the back button, the flag or the left component.
        const auto h = backShown || showsHeader || headerLeftComponent != nullptr ? headerHeight : 0;
        const auto left = headerLeftComponent != nullptr ? headerHeight : 0;
        panelHeight -= h;

        if (headerLeftComponent != nullptr)
            headerLeftComponent->setBounds (0, 0, headerHeight, headerHeight);
        if (backButton != nullptr)
            backButton->setBounds (left, 0, arrowWidth, h);

        // At a width of 300 with a left component, the label starts at 60 and is 240 wide. Without
        // one it starts at 30, right after the back button.
        titleLabel.setBounds (left + arrowWidth, 0, getWidth() - left - arrowWidth, h);
        clipBounds = { 0, h, panelWidth, panelHeight };
    }
    else if (style == backToFirstHeader)
    {
        // The header takes room only while there is a way back, so the first panel gets the full
        // height.
        const auto h = backShown ? headerHeight : 0;
        panelHeight -= h;

        if (backButton != nullptr)
            backButton->setBounds (0, 0, backToFirstButtonWidth, h);
        if (extraButton != nullptr)
            extraButton->setBounds (panelWidth - backToFirstButtonWidth, 0, backToFirstButtonWidth, h);

        clipBounds = { 0, h, panelWidth, panelHeight };
    }
    else
    {
        clipBounds = { 0, 0, panelWidth, panelHeight };
    }

    clip.setBounds (clipBounds);

    // A running slide is sent on to the new place instead of jumping there.
    const juce::Rectangle<int> stripBounds (-panelWidth * currentIndex, 0, panelWidth * panels.size(), panelHeight);
    auto& animator = juce::Desktop::getInstance().getAnimator();

    if (animator.isAnimating (&strip))
        animator.animateComponent (&strip, stripBounds, 1.0f, animationDuration, false, 0.0, 0.0);
    else
        strip.setBounds (stripBounds);

    if (style == dotNavigation)
        layOutDots (clipBounds);

    for (int i = 0; i < panels.size(); ++i)
        if (auto* component = panelComponent (i))
            component->setBounds (i * panelWidth, 0, panelWidth, panelHeight);
}

void SlidingPanelComponent::layOutDots (juce::Rectangle<int> clipBounds)
{
    // For three dots in a clip of 300 by 200 the band is 40 high and the side margin 120, so the
    // dots start at x = 120, y = 170 and are 20 by 20. A clip only 25 high cuts the band to 25 and
    // the dots to a height of 5.
    const auto band = std::min (dotSize + 20, clipBounds.getHeight());
    const auto margin = (clipBounds.getWidth() - dotSize * panels.size()) / 2;
    auto remaining = std::max (0, clipBounds.getWidth() - 2 * margin);
    const auto dotHeight = std::max (0, band - 20);
    auto x = clipBounds.getX() + margin;
    const auto y = clipBounds.getBottom() - band + 10;

    for (auto* panel : panels)
    {
        // The room left caps each width, so the row never runs past the space computed for it.
        const auto width = std::min (dotSize, remaining);
        panel->dot->setBounds (x, y, width, dotHeight);
        x += width;
        remaining -= width;
    }
}

} // namespace vice
