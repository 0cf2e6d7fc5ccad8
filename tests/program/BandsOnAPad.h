#pragma once

// The renderer as the program builds it, its preview drawn small, showing a picture in bands on a
// pad that plays throughout: where the ratio mode, the corners and the picture controls place and
// colour it shows in the preview's pixels.
#include "engine/session/Session.h"
#include "services/settings/SettingsManager.h"
#include "tests/support/MessageLoop.h"
#include "tests/video/core/SharedFrameReader.h"
#include "video/core/Video.h"
#include "video/render/SamplerCoreRenderTree.h"

#include <gtest/gtest.h>

#include <memory>

namespace bands_on_a_pad
{

/** A picture twice as wide as the 160 × 90 preview, in bands (green, red, blue from the left),
    written as PNG to the file; false when it cannot be. */
inline bool writeBands (const juce::File& file)
{
    const juce::Image bands (juce::Image::ARGB, 320, 90, false);
    juce::Graphics g (bands);
    g.fillAll (juce::Colours::red);
    g.setColour (juce::Colour (0, 255, 0));
    g.fillRect (0, 0, 80, 90);
    g.setColour (juce::Colours::blue);
    g.fillRect (240, 0, 80, 90);
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (bands, out);
}

/** The controller over the settings, started with the picture playing on the pad, once the
    renderer is ready (null when it never is). Its log goes into the folder; its output is shared
    under the name given, by default one of its own (tests run side by side). */
inline std::unique_ptr<marlowfen_engine_video::Video> startVideo (marlowfen_engine::Session& session, settings::SettingsManager& settings,
                                                                 const juce::File& folder, marlowfen_engine::Pad& pad,
                                                                 const juce::File& picture, const juce::File& userFxFolder = {},
                                                                 const juce::String& outputSharingName = shared_frame_reader::uniqueSenderName())
{
    marlowfen_engine_video::VideoServices services;
    services.settings = &settings;
    services.userFxFolder = userFxFolder;
    services.outputSharingName = outputSharingName;
    auto video = std::make_unique<marlowfen_engine_video::Video> (session, folder.getChildFile ("render.log"),
                                                                  juce::Array<void*> { nullptr, nullptr }, services);
    video->getRenderTree().setOffscreenOutputSize (160, 90);
    video->getPreviewImage().setWanted (true);
    pad.setMediaPath (picture.getFullPathName());
    video->mediaChanged (&pad);
    video->playStateChanged (&pad, true); // as the pad tells its listeners when it starts
    video->start();
    const auto* started = video.get();
    EXPECT_TRUE (test_support::runMessageLoopUntil ([started] { return started->isReady(); }, 180000)) << "the renderer never started";
    return video;
}

} // namespace bands_on_a_pad
