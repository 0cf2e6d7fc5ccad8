#pragma once

#include "services/settings/SettingsGroup.h"

#include <functional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine_video
{

/** The "Video" entry of the Preferences window: its page is a VideoSettingsComponent. It keeps
    nothing in the settings file of its own; the settings it shows are the manager's. */
class VideoSettingsGroup : public settings::SettingsGroup
{
public:
    /** averageFps: the renderer's average frame rate, 0 while there is none. */
    VideoSettingsGroup (settings::SettingsManager& manager, std::function<double()> averageFps,
                        std::function<int()> droppedFrames = {});

    std::unique_ptr<juce::Component> createComponent() override;
    /** Only when some setting of the "Video" category exists. */
    bool isAvailable() const override;

private:
    settings::SettingsManager& manager;
    std::function<double()> averageFps;
    std::function<int()> droppedFrames;
};

} // namespace marlowfen_engine_video
