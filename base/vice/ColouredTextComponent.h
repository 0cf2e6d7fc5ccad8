#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace vice
{

class ColouredTextComponent;

/** Hears the mouse over a coloured text cell. Every callback does nothing by default. */
class ColouredTextComponentListener
{
public:
    virtual ~ColouredTextComponentListener() = default;

    virtual void textMouseEnter (ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void textMouseExit (ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void textMouseDown (ColouredTextComponent&, const juce::MouseEvent&) {}
    virtual void textMouseWheelMove (ColouredTextComponent&, const juce::MouseEvent&, float /*deltaX*/, float /*deltaY*/) {}
    virtual void textMouseDoubleClick (ColouredTextComponent&, const juce::MouseEvent&) {}
};

/** One line of text on a background, optionally outlined: the labels, weekday names and day cells
    of the calendar. Day cells also carry their date and description. */
class ColouredTextComponent : public juce::Component
{
public:
    explicit ColouredTextComponent (const juce::String& name);

    juce::String text;
    juce::Colour textColour { juce::Colours::black };
    juce::Colour backgroundColour { juce::Colours::transparentWhite };
    juce::Colour outlineColour { juce::Colours::black.withAlpha (0.4f) };
    bool highlighted = false;
    juce::Font font;
    juce::Time date;
    juce::String description;

    void addListener (ColouredTextComponentListener* listener)    { listeners.insert (listener); }
    void removeListener (ColouredTextComponentListener* listener) { listeners.erase (listener); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;

private:
    std::set<ColouredTextComponentListener*> listeners;

    /** Calls every listener; a listener may remove itself or others meanwhile. */
    template <typename Call>
    void callListeners (Call&& call);

    JUCE_LEAK_DETECTOR (ColouredTextComponent)
};

} // namespace vice
