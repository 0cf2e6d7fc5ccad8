#pragma once

#include "video/render/OutputCapture.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <string>

namespace video
{

class ControlMessage;
class VideoOutputSharingInterface;

/** The render tree's side of sharing the program picture with other programs on this computer:
    the start and stop commands switch it, and while it is on every newly drawn mix (the texture
    the preview plane shows) is read back and handed to the sender. A sender that cannot be made,
    or a frame it refuses, is reported once and sharing rests until it is switched off and on.

    Made on the message thread before the render thread starts; everything else runs on the
    render thread. */
class RenderTreeSharing
{
public:
    /** What sharing needs of its tree: the mix's texture (empty: none yet), the frames drawn so
        far, and where its failure and its status are told. */
    struct Tree
    {
        std::function<std::string()> sharedTextureName;
        std::function<int()> framesDrawn;
        std::function<void (const juce::String&)> reportError;
        std::function<void (const juce::String&)> reportStatus;
    };

    RenderTreeSharing (Tree tree, std::unique_ptr<VideoOutputSharingInterface> sender);
    ~RenderTreeSharing();

    /** The start and stop commands. */
    static bool isCommand (int id) noexcept;
    /** Render thread: start or stop; true (starting draws a frame to share at once). */
    bool handleMessage (const ControlMessage& message);

    /** Render thread, once the scene is built: the sender may be made from now on. */
    void start();
    /** Render thread, before the scene goes: the sender released and freed; still switched on,
        sharing resumes when the scene is built again. */
    void shutDown();

    /** Render thread, once a pass: hands the sender the mix when a frame was drawn since the last. */
    void shareLatestFrame();

    /** Render thread: switched on and a sender exists, so the tree must keep drawing with no
        output on screen. */
    bool isSending() const;

private:
    void switchOff();
    bool hasSender();

    Tree tree;
    std::unique_ptr<VideoOutputSharingInterface> sender;
    bool requested = false;
    int lastFrameShared = -1;
    OutputCapture capture;

    JUCE_DECLARE_NON_COPYABLE (RenderTreeSharing)
};

} // namespace video
