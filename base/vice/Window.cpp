#include "base/vice/Window.h"

namespace vice
{

Window::Window (const juce::String& title, juce::Colour backgroundColour, int requiredButtons, bool addToDesktop)
    : juce::DocumentWindow (title, backgroundColour, requiredButtons, addToDesktop)
{
    // Only a native title bar moves the window; a drag on its own surface belongs to what is under the mouse.
    setDraggable (false);
}

Window::~Window()
{
    titleBarComponent.reset(); // a deleted child leaves its parent by itself
}

void Window::setTitleBarComponent (std::unique_ptr<juce::Component> component, int width, int height)
{
    if (component == nullptr && titleBarComponent == nullptr)
        return;

    if (titleBarComponent != nullptr)
    {
        removeChildComponent (titleBarComponent.get());
        titleBarComponent.reset();
        titleBarComponentWidth = 0;
    }

    if (component != nullptr)
    {
        titleBarComponent = std::move (component);
        titleBarComponentWidth = width > 0 ? width : 100;
        titleBarComponentHeight = height > 0 ? height : getLookAndFeel().getDefaultMenuBarHeight();
        addAndMakeVisible (*titleBarComponent);
        titleBarComponent->setEnabled (isActiveWindow());
    }

    resized();
}

int Window::borderThickness()
{
    return getBorderThickness().getTop();
}

juce::BorderSize<int> Window::getContentComponentBorder()
{
    const auto t = borderThickness();
    const auto menuBarHeight = getMenuBarComponent() != nullptr ? getMenuBarComponent()->getHeight() : 0;
    const auto bandHeight = std::max (menuBarHeight, titleBarComponent != nullptr ? titleBarComponentHeight : 0);
    const auto titleBar = isUsingNativeTitleBar() ? 0 : getTitleBarHeight();
    return { t + bandHeight + titleBar, t, t, t };
}

void Window::resized()
{
    juce::DocumentWindow::resized();
    const auto t = borderThickness();

    if (auto* menuBar = getMenuBarComponent())
        menuBar->setSize (getWidth() - 2 * t - titleBarComponentWidth, menuBar->getHeight());

    if (titleBarComponent != nullptr)
        titleBarComponent->setBounds (getWidth() - titleBarComponentWidth - t, t + getTitleBarHeight(),
                                      titleBarComponentWidth, titleBarComponentHeight);

    // The content was placed before the menu bar got its height on the first layout: place it again.
    if (auto* content = getContentComponent())
        content->setBoundsInset (getContentComponentBorder());
}

void Window::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    if (titleBarComponent != nullptr)
        titleBarComponent->setEnabled (isActiveWindow());
}

} // namespace vice
