#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace mapping
{
class ChipPin;
}

namespace control
{

/** Connects a device's events to a live-mapping engine while its learn window is open. The device's
    event pin is connected to the input pin, and the output pin to the mapping set. Message thread. */
class LiveMapper
{
public:
    virtual ~LiveMapper();

    virtual mapping::ChipPin* getInputPin() = 0;
    virtual mapping::ChipPin* getOutputPin() = 0;
    /** Makes the learn window for the parent and returns it; the mapper owns it. */
    virtual juce::Component* createWindow (juce::Component* parent) = 0;
    virtual void deleteWindow() = 0;
    // Hooks of learning started by pointing at a control.
    virtual void attachComponent (juce::Component*) {}
    virtual void startLearning() {}
    virtual void setMappingName (const juce::String&) {}

    /** Gives the window the learn windows' colours (one look-and-feel, kept by the mapper). */
    void styleWindow (juce::Component& window);
    /** Styles the window and centres it over the parent (the screen without one). */
    void showWindow (juce::Component& window, juce::Component* parent);

private:
    std::unique_ptr<juce::LookAndFeel_V4> lookAndFeel;
};

} // namespace control
