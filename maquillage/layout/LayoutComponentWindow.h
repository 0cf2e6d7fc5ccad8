#pragma once

#include "maquillage/layout/LayoutComponentDropForwarder.h"

namespace maquillage
{

/** A transparent window laid over a layout component while something is dragged over it, where the
    component cannot show a highlight itself (files, native widgets). Drags and drops on it are the
    component's. Message thread only. */
class LayoutComponent::Window : public juce::Component, public LayoutComponent::DropForwarder
{
public:
    /** A temporary window that takes no clicks or keys: the toolkit's window flags. */
    static constexpr int windowFlags = 1030;

    /** The painter (the owner's drop highlight painter, may be null) is not owned. */
    Window (const BackgroundPainter* highlightPainter, LayoutComponent& owner);
    ~Window() override;

    /** Over the owner again, and shown. */
    void reshowOverWindow();

    /** The highlight painter's picture; without one, opaque green-yellow. */
    void paint (juce::Graphics& g) override;

    /** An exit reported to the window itself also ends it. */
    void itemDragExit (const SourceDetails& details) override;
    void fileDragExit (const juce::StringArray& files) override;

private:
    const BackgroundPainter* highlightPainter;
};

} // namespace maquillage
