#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace marlowfen_engine
{

class RecordDetails;

/** The recording's picture in its details dialog, on black; a click chooses a new one. */
class RecordArtworkComponent : public juce::Component
{
public:
    explicit RecordArtworkComponent (RecordDetails& owner);

    void setImage (const juce::Image& picture) { image.setImage (picture); }
    const juce::Image& getImage() const { return image.getImage(); }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff000000)); }
    void resized() override { image.setBounds (getLocalBounds()); }
    void mouseUp (const juce::MouseEvent&) override;

private:
    RecordDetails& dialog;
    juce::ImageComponent image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordArtworkComponent)
};

} // namespace marlowfen_engine
