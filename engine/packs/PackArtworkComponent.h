#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace marlowfen_engine
{

/** A pack's picture on black; a click asks for a new one. */
class PackArtworkComponent : public juce::Component
{
public:
    explicit PackArtworkComponent (std::function<void()> onClick);

    /** Shows the picture of the file (nothing for a file that does not load). */
    void setArtworkFile (const juce::File& file);
    const juce::Image& getImage() const noexcept { return image.getImage(); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::function<void()> clicked;
    juce::ImageComponent image;
};

} // namespace marlowfen_engine
