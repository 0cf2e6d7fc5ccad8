/*
 * Makes a new settings page at each request and offers it only while the manager lists the
 * category.
 */
#include "video/preferences/VideoSettingsGroup.h"

#include "services/settings/SettingsManager.h"
#include "video/preferences/VideoSettingsComponent.h"

namespace marlowfen_engine_video
{

// The manager is held by reference and must outlive the group.
VideoSettingsGroup::VideoSettingsGroup (settings::SettingsManager& settingsManager, std::function<double()> averageFpsOfRenderer,
                                        std::function<int()> droppedFramesOfOutput)
    : SettingsGroup ("Video"), manager (settingsManager), averageFps (std::move (averageFpsOfRenderer)),
      droppedFrames (std::move (droppedFramesOfOutput))
{
}

std::unique_ptr<juce::Component> VideoSettingsGroup::createComponent()
{
    // The callbacks are copied, not moved, so that a page created later still gets working ones.
    return std::make_unique<VideoSettingsComponent> (manager, averageFps, droppedFrames);
}

bool VideoSettingsGroup::isAvailable() const
{
    juce::StringArray categories;
    manager.addCategoriesTo (categories);
    return categories.contains ("Video");
}

} // namespace marlowfen_engine_video
