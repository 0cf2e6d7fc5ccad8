#pragma once

#include "control/ControlCenter.h"
#include "engine/session/Session.h"
#include "video/core/Video.h"

#include <memory>

namespace video_tests
{

/** A session of the video product with the product's own pads, answering the centre's commands, its
    audio prepared to be rendered block by block by the test, one pad a column heard, its clock
    running. */
std::unique_ptr<marlowfen_engine::Session> makeRunningVideoSession (control::ControlCenter& centre);

/** Gives the pad an eight-beat ramp to loop from the next beat and the media path, and tells the
    video controller, as loading a pad does. */
marlowfen_engine::Pad& giveLoopAndMedia (marlowfen_engine::Session& session, marlowfen_engine_video::Video& video,
                                         int column, int row, const juce::String& mediaPath);

/** Presses and releases the pad's play command through its control address, as a skin or a
    controller does: false when the centre did not take it. */
bool pressPlay (control::ControlCenter& centre, marlowfen_engine::Pad& pad);

/** Renders the session's audio until the pad's play state reached the message thread (within a
    minute). */
bool renderUntil (marlowfen_engine::Session& session, marlowfen_engine::Pad& pad, bool playing);

} // namespace video_tests
