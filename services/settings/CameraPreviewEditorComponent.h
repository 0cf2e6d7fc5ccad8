#pragma once

#include "services/babylon/LocalisedTextButton.h"
#include "services/settings/PropertyComponent.h"

namespace settings
{

/** The camera chooser of an int setting: the low byte is the index of the camera among the video
    devices (/dev/video*), and bit 8 + index set means the camera opens without preview. Shows the
    chosen camera; "Properties" is hidden when there is no camera. Message thread. */
class CameraPreviewEditorComponent : public juce::Component, public PropertyComponent
{
public:
    /** Lists the cameras of that device folder. */
    explicit CameraPreviewEditorComponent (PropertyValue& value, const juce::File& deviceFolder = juce::File ("/dev"));

    /** The video devices of the folder ("video0", "video1"...), in number order; empty when none. */
    static juce::StringArray listCameras (const juce::File& deviceFolder = juce::File ("/dev"));

    static int getDeviceIndex (int value) noexcept { return value & 0xff; }
    static bool isPreviewAllowed (int value) noexcept;

    const juce::StringArray& getCameras() const noexcept { return cameras; }
    juce::String getShownCamera() const { return viewer.getText(); }
    juce::Button& getPropertiesButton() noexcept { return properties; }

    void resized() override;

private:
    void refreshFromValue() override;

    juce::StringArray cameras;
    juce::Label warning { "windowsWarning" };
    juce::Label viewer { "viewer" };
    babylon::LocalisedTextButton setup { "Setup" }, properties { "Properties" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CameraPreviewEditorComponent)
};

} // namespace settings
