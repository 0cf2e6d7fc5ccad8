/*
 * Sends each new mix to other programs by comparing the tree's count of drawn frames with the
 * count last sent. The wish to share (requested) is kept apart from the sender itself, which is
 * opened with the scene but created only when there is a first frame to send. Resetting
 * lastFrameShared to -1 makes the current picture count as new.
 */
#include "video/render/RenderTreeSharing.h"

#include "video/core/ControlMessage.h"
#include "video/core/RenderCommands.h"
#include "video/core/VideoOutputSharingInterface.h"

#include <OGRE/OgreHardwarePixelBuffer.h>
#include <OGRE/OgreRenderTexture.h>
#include <OGRE/OgreTextureManager.h>

namespace video
{

// The sender is owned from here on and must not be null: the methods use it unchecked.
RenderTreeSharing::RenderTreeSharing (Tree owner, std::unique_ptr<VideoOutputSharingInterface> frameSender)
    : tree (std::move (owner)), sender (std::move (frameSender))
{
}

RenderTreeSharing::~RenderTreeSharing()
{
    sender->close();
}

bool RenderTreeSharing::isCommand (int id) noexcept
{
    return id == RenderCommands::StartOutputSharing || id == RenderCommands::StopOutputSharing;
}

bool RenderTreeSharing::handleMessage (const ControlMessage& message)
{
    // Any id other than start switches sharing off, so callers ask isCommand first.
    if (message.getId() == RenderCommands::StartOutputSharing)
    {
        requested = true;
        lastFrameShared = -1; // the picture on show goes out at once, drawn or not since
    }
    else
        switchOff();
    return true;
}

void RenderTreeSharing::start()
{
    sender->open();
}

void RenderTreeSharing::shutDown()
{
    // The renderer may start again with its outputs re-made: sharing stays wanted and resumes.
    sender->close();
    lastFrameShared = -1;
}

void RenderTreeSharing::switchOff()
{
    if (requested && sender->isOpen())
        sender->releaseSender(); // the shared picture disappears, and a failure is forgotten
    requested = false;
}

bool RenderTreeSharing::isSending() const
{
    // Unlike hasSender below, this only asks and never creates a sender.
    return requested && sender->hasSender();
}

bool RenderTreeSharing::hasSender()
{
    if (sender->hasSender())
        return true;
    sender->createSender();
    // An error without a lasting failure is not reported: the sender is tried again at the next
    // pass.
    if (const auto error = sender->getErrorText(); error.isNotEmpty() && sender->hasFailed())
        tree.reportError (error);
    if (const auto status = sender->getStatusText(); status.isNotEmpty())
        tree.reportStatus (status);
    return sender->hasSender();
}

void RenderTreeSharing::shareLatestFrame()
{
    if (! requested || ! sender->isOpen() || sender->hasFailed())
        return;
    const int drawn = tree.framesDrawn();
    // The count is compared first, so no sender is created while there is nothing new to send.
    if (drawn == lastFrameShared || ! hasSender())
        return;
    const auto name = tree.sharedTextureName(); // looked up again: a resize makes a new texture
    const auto texture = name.empty() ? Ogre::TexturePtr() : Ogre::TextureManager::getSingleton().getByName (name, "General");
    auto* target = texture ? texture->getBuffer()->getRenderTarget() : nullptr;
    // A failed read leaves lastFrameShared alone, so the same frame is tried again at the next
    // pass.
    if (target == nullptr || ! capture.read (*target, OutputCapture::Order::bgra))
        return;
    // The last argument is the row length in bytes, without padding: 1920 pixels make 7680.
    sender->sendFrame (capture.getPixels(), capture.getWidth(), capture.getHeight(), capture.getWidth() * 4);
    lastFrameShared = drawn;
    // Reported once, since later passes return at the hasFailed check above.
    if (sender->hasFailed())
        tree.reportError (TRANS ("The video output could not be shared: the shared memory refused the frame."));
}

} // namespace video
