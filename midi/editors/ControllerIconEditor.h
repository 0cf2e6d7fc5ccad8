#pragma once

#include "mapping/control/ControllerInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The icon of a controller: shown, and replaced by a picture browsed for or dropped (one JPEG, PNG or
    GIF file). Pictures are read through the checked picture reader, so a hostile file never decodes
    into a huge image; a file that is no picture leaves the icon alone. Message thread. */
class ControllerIconEditor : public juce::Component, public juce::FileDragAndDropTarget, private juce::Button::Listener
{
public:
    explicit ControllerIconEditor (ControllerInfo& info);
    ~ControllerIconEditor() override;

    void setIcon (const juce::File& file);
    const juce::Image& getShownIcon() const noexcept { return viewer.image; }
    juce::TextButton& getBrowseButton() noexcept { return browse; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;
    void resized() override;

    /** The largest picture file read. */
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;

private:
    struct Viewer : juce::Component
    {
        juce::Image image;
        void paint (juce::Graphics& g) override;
    };

    ControllerInfo& info;
    juce::TextButton browse { "Browse" };
    Viewer viewer;

    void buttonClicked (juce::Button*) override;
};

} // namespace control
