#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** A strip of named panels of which one is shown at a time, sliding between them, with one of five
    navigation styles. Drill-down views (the sample browser's columns, the store) are built with it. */
class SlidingPanelComponent : public juce::Component, private juce::Button::Listener
{
public:
    enum Style
    {
        noNavigation = 0,
        dotNavigation = 1,      // one dot per panel along the bottom
        sideArrows = 2,         // "<" and ">" at the sides
        titledHeader = 3,       // a header with "<" and the panel's title
        backToFirstHeader = 4   // a header whose "BACK" returns to the first panel
    };

    /** Told the index of the panel shown. */
    class Listener
    {
    public:
        virtual void slidingPanelChanged (int index) = 0;

    protected:
        ~Listener() = default;
    };

    /** The dot that stands for one panel in the dot style. */
    class DotButton : public juce::Button
    {
    public:
        DotButton (SlidingPanelComponent& owner, int index);

        int getIndex() const noexcept { return index; }
        void setIndex (int newIndex) noexcept { index = newIndex; }

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    private:
        SlidingPanelComponent& owner;
        int index;
    };

    explicit SlidingPanelComponent (int style);
    ~SlidingPanelComponent() override;

    /** Adds a panel at the index (appended when negative, clamped to the count) and returns its index.
        A name that is already present returns that panel's index and changes nothing. The first panel
        is shown at once. With deleteComponent, removing the panel deletes its component. */
    int addPanel (const juce::String& name, juce::Component* component, bool deleteComponent, int index = -1);

    /** Out-of-range indexes and unknown names are ignored. A component that is not deleted is handed back
        out of the strip. */
    void removePanel (int index);
    void removePanel (const juce::String& name);
    void removeAllPanels();

    int indexOfPanel (const juce::String& name) const;
    int getNumPanels() const noexcept { return panels.size(); }
    int getCurrentIndex() const noexcept { return currentIndex; }

    juce::String getPanelTitle (int index) const;
    void setPanelTitle (int index, const juce::String& title);

    /** Slides to the panel (at once when no panel was shown before); out-of-range indexes are ignored. */
    void showPanel (int index);
    void showNextPanel();
    void showPreviousPanel();

    /** A new listener is told the current index at once. Listeners are not owned. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setAnimationDuration (int milliseconds) noexcept { animationDuration = milliseconds; }
    void setShowsHeader (bool shouldShowHeader);

    /** Unavailable navigation buttons are hidden instead of disabled. */
    void setHidesUnavailableButtons (bool shouldHide);

    void setNextButton (std::unique_ptr<juce::Button> button);
    void setBackButton (std::unique_ptr<juce::Button> button);
    juce::Button* getNextButton() const noexcept { return nextButton.get(); }
    juce::Button* getBackButton() const noexcept { return backButton.get(); }

    /** Replaces the extra header button of the back-to-first style; returns the new button. */
    juce::TextButton* setExtraButton (const juce::String& text, juce::Button::Listener* listener);

    /** Sets the component at the left of the titled header, owned from now on; the previous one is
        handed back. */
    std::unique_ptr<juce::Component> setHeaderLeftComponent (std::unique_ptr<juce::Component> component);

    void setTitleFont (const juce::Font& font)                       { titleLabel.setFont (font); }
    void setTitleJustification (juce::Justification justification)   { titleLabel.setJustificationType (justification); }

    /** Ends the modal state of the enclosing dialog window with result 1 and hides this component. */
    void closeParentDialog();

    void resized() override;

private:
    struct Panel;

    void buttonClicked (juce::Button* button) override;
    void listenAndShow (juce::Button& button);
    void adoptButton (std::unique_ptr<juce::Button>& slot, std::unique_ptr<juce::Button> button);
    void setActive (juce::Component& component, bool active) const;
    bool isActive (const juce::Component& component) const;
    void updateButtons();
    void layOutDots (juce::Rectangle<int> clipBounds);
    void notifyListeners();
    juce::Component* panelComponent (int index) const;

    const int style;
    juce::OwnedArray<Panel> panels;
    juce::Array<Listener*> listeners;
    int panelWidth = 0, panelHeight = 0;
    juce::Component clip, strip;
    std::unique_ptr<juce::Button> nextButton, backButton;
    std::unique_ptr<juce::TextButton> extraButton;
    std::unique_ptr<juce::Component> headerLeftComponent;
    juce::Label titleLabel;
    int currentIndex = -1;
    int dotSize = 20;
    int animationDuration = 300;
    bool showsHeader = false;
    bool hidesUnavailableButtons = false;

    JUCE_LEAK_DETECTOR (SlidingPanelComponent)
};

} // namespace vice
