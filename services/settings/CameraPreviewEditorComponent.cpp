/*
 * Lists the video devices once, at construction, and shows which of them the int value picks.
 * Static helpers split the value into a list index and a no-preview bit, refreshes turn these into
 * the label's text, and the layout depends on which buttons are visible.
 */
#include "services/settings/CameraPreviewEditorComponent.h"

namespace settings
{

CameraPreviewEditorComponent::CameraPreviewEditorComponent (PropertyValue& v, const juce::File& deviceFolder)
    : PropertyComponent (v, viewer), cameras (listCameras (deviceFolder))
{
    warning.setText (juce::translate ("Warning, Video device can be opened only once.\n Close this panel before trying to open it in players and vice-versa."),
                     juce::dontSendNotification);
    warning.setJustificationType (juce::Justification::centred);
    viewer.setJustificationType (juce::Justification::centred);
    properties.setVisible (! cameras.isEmpty());

    addAndMakeVisible (warning);
    addAndMakeVisible (viewer);
    addAndMakeVisible (setup);
    addChildComponent (properties);
    properties.setVisible (! cameras.isEmpty());

    refreshFromValue();
    // Comes last because the resize lays out the children and reads the buttons' visibility.
    setSize (540, 320);
}

juce::StringArray CameraPreviewEditorComponent::listCameras (const juce::File& deviceFolder)
{
    juce::StringArray names;

    for (const auto& entry : juce::RangedDirectoryIterator (deviceFolder, false, "video*", juce::File::findFilesAndDirectories))
    {
        const auto name = entry.getFile().getFileName();

        // The length test drops a bare "video", whose empty remainder would pass containsOnly.
        if (name.length() > 5 && name.substring (5).containsOnly ("0123456789"))
            names.add (name);
    }

    // Natural order puts video2 before video10. The stored index is a position in this list: with
    // video0 and video2 present, index 1 means video2.
    names.sortNatural();
    return names;
}

bool CameraPreviewEditorComponent::isPreviewAllowed (int value) noexcept
{
    // For 0x402 the index is 2 and bit 10 (0x400) is set, so there is no preview. From index 23 up
    // the bit would be the sign bit or lie outside the int, so preview is allowed without a test.
    const int bit = 8 + getDeviceIndex (value);
    return bit >= 31 || (value & (1 << bit)) == 0;
}

void CameraPreviewEditorComponent::refreshFromValue()
{
    const int setting = value.getInt();
    const int index = getDeviceIndex (setting);

    if (index >= cameras.size())
        viewer.setText (cameras.isEmpty() ? juce::translate ("No camera") : juce::String(), juce::dontSendNotification);
    else
        viewer.setText ("/dev/" + cameras[index] + (isPreviewAllowed (setting) ? "" : " (" + juce::translate ("no preview") + ")"),
                        juce::dontSendNotification);

    takeEnabledFlag();
}

void CameraPreviewEditorComponent::resized()
{
    auto area = getLocalBounds();
    warning.setBounds (area.removeFromTop (40));

    const bool anyButton = setup.isVisible() || properties.isVisible();
    // At height 320 with buttons, the warning takes 40, the viewer 200 and the gap and buttons 3 +
    // 37, which leaves 40 free below.
    viewer.setBounds (area.removeFromTop (juce::jmax (0, getHeight() - 80 - (anyButton ? 40 : 0))));
    area.removeFromTop (3);
    auto buttons = area.removeFromTop (37);

    if (properties.isVisible())
    {
        setup.setBounds (buttons.removeFromLeft (buttons.getWidth() / 2));
        properties.setBounds (buttons);
    }
    else
    {
        setup.setBounds (buttons);
    }
}

} // namespace settings
