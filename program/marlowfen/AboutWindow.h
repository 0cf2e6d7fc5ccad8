#pragma once

#include "program/marlowfen/AboutComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace marlowfen_program
{

/** The small borderless window with the product's picture, its version and notices and the switch
    for anonymous usage data: the splash at start and the About box later. It closes on Escape or
    Return and on any click outside its buttons and text, anywhere on the desktop once it is made a
    global mouse listener. Not put on the desktop by its constructor. Message thread. */
class AboutWindow : public juce::TopLevelWindow
{
public:
    /** Without an image the window is 420 by 420 and the text covers it. */
    AboutWindow (std::unique_ptr<juce::Drawable> image, const AboutComponent::Texts& texts,
                 std::unique_ptr<juce::Component> anonymousDataSwitch);
    ~AboutWindow() override;

    /** Leaves the modal state (result 0) when it has it, then hides. */
    void close();

    /** The picture's area: where the window puts its content, and its size. */
    juce::Rectangle<int> getImageArea() const noexcept { return imageArea; }

    void resized() override;
    void paint (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;

    /** The area of an image: its content box, written as "x y width height" with any separators. */
    static juce::Rectangle<int> readImageArea (const juce::Drawable& image);

protected:
    void parentHierarchyChanged() override;

private:
    std::unique_ptr<juce::Drawable> image;
    juce::Rectangle<int> imageArea;
    AboutComponent content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutWindow)
};

} // namespace marlowfen_program
