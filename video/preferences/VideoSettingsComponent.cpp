/*
 * Builds a tab for each section out of a page the settings manager creates, and keeps the footer
 * in a strip along the bottom. The constructor does all the building; resized only shares out the
 * height, which depends on the footer's row count.
 */
#include "video/preferences/VideoSettingsComponent.h"

#include "services/settings/PropertyPage.h"
#include "services/settings/SettingsManager.h"
#include "video/preferences/VersionFooter.h"

namespace marlowfen_engine_video
{

namespace video_settings_component
{
const juce::Colour background (237, 237, 237);
constexpr int tabsTop = 30;
constexpr int footerRowHeight = 20;
} // namespace video_settings_component

const juce::StringArray& VideoSettingsComponent::getSectionNames()
{
    static const juce::StringArray names { "General", "Effects", "Transitions", "Picture control" };
    return names;
}

VideoSettingsComponent::VideoSettingsComponent (settings::SettingsManager& manager, std::function<double()> averageFps,
                                                std::function<int()> droppedFrames)
    : footer (std::make_unique<VersionFooter> (std::move (averageFps), std::move (droppedFrames)))
{
    // Holds because paint fills the whole area; JUCE then skips drawing the parents behind.
    setOpaque (true);
    tabs.setOutline (0);
    addAndMakeVisible (tabs);
    for (const auto& section : getSectionNames())
    {
        auto page = manager.createPage ("Video", section);
        // A page skipped here is deleted with its unique_ptr, so a tab's index can be lower than
        // its section's index in getSectionNames.
        if (page == nullptr || page->getNumProperties() == 0)
            continue;
        page->setName (section);
        // The tabs own the page from here on.
        tabs.addTab (juce::translate (section), video_settings_component::background, page.release(), true);
    }
    addAndMakeVisible (*footer);
}

VideoSettingsComponent::~VideoSettingsComponent() = default;

void VideoSettingsComponent::paint (juce::Graphics& g)
{
    g.fillAll (video_settings_component::background);
}

void VideoSettingsComponent::resized()
{
    using namespace video_settings_component;
    // Counts the footer's rows whether unfolded or not, plus its button: two rows give 20 * 3 =
    // 60, leaving the tabs 310 of a height of 400.
    const auto footerHeight = footerRowHeight * (footer->getNumRows() + 1);
    tabs.setBounds (0, tabsTop, getWidth(), getHeight() - footerHeight - tabsTop);
    footer->setBounds (0, getHeight() - footerHeight, getWidth(), footerHeight);
}

} // namespace marlowfen_engine_video
