#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace settings
{
class PropertyPage;
class SettingsManager;
}

namespace marlowfen_engine_video
{

class VersionFooter;

/** The video page of the Preferences window: one tab for each section of the "Video" settings
    ("General", "Effects", "Transitions", "Picture control"; a section without settings has no
    tab) and the renderer's information footer below. Message thread. */
class VideoSettingsComponent : public juce::Component
{
public:
    /** The sections shown as tabs, in their order. */
    static const juce::StringArray& getSectionNames();

    /** averageFps: the renderer's average frame rate, and droppedFrames (may be empty) the frames
        its output dropped, for the footer. */
    VideoSettingsComponent (settings::SettingsManager& manager, std::function<double()> averageFps,
                            std::function<int()> droppedFrames = {});
    ~VideoSettingsComponent() override;

    juce::TabbedComponent& getTabs() noexcept { return tabs; }
    VersionFooter& getFooter() noexcept { return *footer; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::TabbedComponent tabs { juce::TabbedButtonBar::TabsAtTop };
    std::unique_ptr<VersionFooter> footer;

    JUCE_DECLARE_NON_COPYABLE (VideoSettingsComponent)
};

} // namespace marlowfen_engine_video
