// Recording the program picture: the recorded plane is the preview plane, whose input 0 renders
// the mixer's camera; while a recording runs that input is rendered at the recording's size.
// Also the settings that size the shader and camera sources of every slot.
#include "video/render/SamplerCoreRenderTree.h"

#include "video/media/Recorder.h"
#include "video/render/RenderTreeRecording.h"
#include "video/sources/Plane.h"
#include "video/sources/SourceCamera.h"
#include "video/sources/SourceShader.h"

namespace video
{

std::unique_ptr<RenderTreeRecording> SamplerCoreRenderTree::makeRecording()
{
    RenderTreeRecording::Tree hooks;
    hooks.inputTextureName = [this] (int) { return previewPlane != nullptr ? previewPlane->getInputTextureName (0) : std::string(); };
    hooks.bindInput = [this] (int, int width, int height, bool force) {
        if (width < 1 || height < 1)
            bindPreviewInput(); // the recording ended: the size the preview and the sharing need
        else if (previewPlane != nullptr)
            previewPlane->createInputTexture (outputs[0].camera, 0, width, height, force);
    };
    hooks.requestRedraw = [this] { requestRedraw(); };
    return std::make_unique<RenderTreeRecording> (std::move (hooks));
}

void SamplerCoreRenderTree::mediaSettingChanged (const juce::String& key, const juce::String& value)
{
    if (key == "VideoGeneratorResolutionMode")
    {
        const auto [width, height] = Recorder::getPresetSize (value.getIntValue());
        if (width > 0 && height > 0)
            SourceShader::setRenderSize (width, height);
    }
    else if (key == "VideoCaptureMode")
    {
        const auto [width, height] = SourceCamera::captureSizeOfMode (value.getIntValue());
        if (width > 0 && height > 0)
            SourceCamera::setMaxCaptureSize (width, height);
    }
    else if (key == "VideoRecordingMode")
        recording->setRecordingMode (value.getIntValue());
    else if (key == "VideoRecordingKeepAudio")
        recording->setKeepAudio (value == "1" || value.equalsIgnoreCase ("true") || value.equalsIgnoreCase ("yes"));
}

} // namespace video
