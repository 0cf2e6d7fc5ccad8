// Sharing the program picture with other programs: the same picture the recording takes, the
// mixer's camera as the preview plane shows it, sent after each frame drawn.
#include "video/render/SamplerCoreRenderTree.h"

#include "video/core/Core.h"
#include "video/core/VideoOutputSharingInterface.h"
#include "video/render/RenderTreeSharing.h"
#include "video/sources/Plane.h"

namespace video
{

void SamplerCoreRenderTree::setOutputSharing (std::unique_ptr<VideoOutputSharingInterface> sender)
{
    if (sender == nullptr)
    {
        sharing.reset();
        return;
    }
    RenderTreeSharing::Tree hooks;
    hooks.sharedTextureName = [this] { return previewPlane != nullptr ? previewPlane->getInputTextureName (0) : std::string(); };
    hooks.framesDrawn = [this] { return core != nullptr ? core->getNumFramesDrawn() : 0; };
    hooks.reportError = [this] (const juce::String& text) {
        if (core != nullptr)
            core->reportSharingError (text);
    };
    hooks.reportStatus = [this] (const juce::String& text) {
        if (core != nullptr)
            core->reportStatus (text);
    };
    sharing = std::make_unique<RenderTreeSharing> (std::move (hooks), std::move (sender));
}

bool SamplerCoreRenderTree::isSharing() const
{
    return sharing != nullptr && sharing->isSending();
}

} // namespace video
