#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace vice
{

/** The application's document window: a drag-and-drop container that its own surface cannot drag, and
    that can carry one extra component at the right end of the band under the title bar, beside the
    menu bar. The main window derives from it. */
class Window : public juce::DocumentWindow, public juce::DragAndDropContainer
{
public:
    Window (const juce::String& title, juce::Colour backgroundColour, int requiredButtons, bool addToDesktop = true);
    ~Window() override;

    /** Replaces (and deletes) the title-bar component. A width or height of 0 or less takes 100 pixels,
        respectively the look-and-feel's menu-bar height. The component is enabled while the window is active. */
    void setTitleBarComponent (std::unique_ptr<juce::Component> component, int width, int height);
    juce::Component* getTitleBarComponent() const noexcept { return titleBarComponent.get(); }

    juce::BorderSize<int> getContentComponentBorder() override;
    void resized() override;
    void activeWindowStatusChanged() override;

private:
    int borderThickness();

    std::unique_ptr<juce::Component> titleBarComponent;
    int titleBarComponentWidth = 0;
    int titleBarComponentHeight = 24;

    JUCE_LEAK_DETECTOR (Window)
};

} // namespace vice
