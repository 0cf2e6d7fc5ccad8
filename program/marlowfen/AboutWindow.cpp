/*
 * Sizes a window to its picture, lays the text component over it and hides it again on a key or
 * click. The picture's content area, read once at construction, sets the window's size, the
 * content's bounds and the text's place. Closing only hides the window; destroying it is left to
 * its owner.
 */
#include "program/marlowfen/AboutWindow.h"

namespace marlowfen_program
{

namespace about_window
{
    constexpr int sizeWithoutImage = 420;

    juce::Rectangle<int> areaOf (const juce::Drawable* image)
    {
        return image != nullptr ? AboutWindow::readImageArea (*image) : juce::Rectangle<int> (sizeWithoutImage, sizeWithoutImage);
    }

    juce::Rectangle<int> textAreaFor (const juce::Drawable* image, juce::Rectangle<int> area)
    {
        // With a picture the text takes a fixed band, y 80 to 260, across its width; without one
        // the rectangle starts at 0, 0 and fills the window.
        return image != nullptr ? juce::Rectangle<int> (0, 80, area.getWidth(), 180)
                                : juce::Rectangle<int> (sizeWithoutImage, sizeWithoutImage);
    }

    /** Clicks on its buttons and its text are the window's own; any other click closes it. */
    bool keepsOpenOn (const juce::Component* target)
    {
        return dynamic_cast<const juce::Button*> (target) != nullptr || dynamic_cast<const juce::TextEditor*> (target) != nullptr;
    }
} // namespace about_window

// Members are initialised in the order of their declaration, and each initialiser reads the one
// before it: image, imageArea, content. They use image because the parameter has been moved from;
// reordering the members would break this.
AboutWindow::AboutWindow (std::unique_ptr<juce::Drawable> picture, const AboutComponent::Texts& texts,
                          std::unique_ptr<juce::Component> anonymousDataSwitch)
    : juce::TopLevelWindow (juce::translate ("About"), false),
      image (std::move (picture)),
      imageArea (about_window::areaOf (image.get())),
      content (about_window::textAreaFor (image.get(), imageArea), texts, std::move (anonymousDataSwitch))
{
    setDropShadowEnabled (false);
    setSize (imageArea.getWidth(), imageArea.getHeight());
    centreAroundComponent (nullptr, getWidth(), getHeight());
    addAndMakeVisible (content);
}

AboutWindow::~AboutWindow()
{
    // The desktop keeps plain pointers to its listeners, so one left behind would dangle. Removing
    // a window that was never registered does nothing.
    juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

juce::Rectangle<int> AboutWindow::readImageArea (const juce::Drawable& picture)
{
    const auto* composite = dynamic_cast<const juce::DrawableComposite*> (&picture);
    // A picture that is not a composite gets an empty box, which leads to an area of zero size.
    const auto box = composite != nullptr ? composite->getContentArea() : juce::Rectangle<float>();
    auto tokens = juce::StringArray::fromTokens (box.toString(), ",; \t\r\n", {});
    tokens.removeEmptyStrings();

    if (tokens.size() < 4)
        return {};

    // Fractions are dropped, not rounded: a box of 0 0 480.5 300 gives a width of 480.
    return { tokens[0].getIntValue(), tokens[1].getIntValue(), tokens[2].getIntValue(), tokens[3].getIntValue() };
}

void AboutWindow::close()
{
    if (isCurrentlyModal())
        exitModalState (0);

    setVisible (false);
}

void AboutWindow::resized()
{
    // Only the area's size is used; its x and y do not shift the content.
    content.setBounds (0, 0, imageArea.getWidth(), imageArea.getHeight());
}

void AboutWindow::paint (juce::Graphics& g)
{
    if (image != nullptr)
    {
        image->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.brighter (0.25f), 0.0f,
                                                       juce::Colours::black.brighter (0.05f), (float) getHeight()));
    g.fillAll();
    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRect (getLocalBounds());
}

bool AboutWindow::keyPressed (const juce::KeyPress& key)
{
    // These comparisons hold only without modifier keys, so Shift+Return is not taken; false lets
    // the key go on to other handlers.
    if (key != juce::KeyPress::escapeKey && key != juce::KeyPress::returnKey)
        return false;

    close();
    return true;
}

void AboutWindow::mouseDown (const juce::MouseEvent& event)
{
    // A global listener hears clicks elsewhere even while the window is hidden.
    if (! isVisible())
        return;

    // The click may land on a child inside a button or text box, so the parents are searched up to
    // this window. A click on the version label finds neither and closes it.
    if (isParentOf (event.eventComponent))
        for (auto* c = event.eventComponent; c != nullptr && c != this; c = c->getParentComponent())
            if (about_window::keepsOpenOn (c))
                return;

    close();
}

void AboutWindow::parentHierarchyChanged()
{
    // The size is set back to the picture's whenever the window is put on or taken off the
    // desktop.
    setSize (imageArea.getWidth(), imageArea.getHeight());
    juce::TopLevelWindow::parentHierarchyChanged();
}

} // namespace marlowfen_program
