#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace maquillage
{

/** Whether a skin condition holds: "linux" (the system this runs on), "plugin-video",
    "feature=Name" and "!feature=Name"; anything else, other systems included, is false.
    Message thread only. */
bool isConditionTrue (const juce::String& condition);

/** The feature test of a skin element: its "feature" must be enabled and its "notFeature" not. */
bool isElementEnabled (const juce::XmlElement& element);

/** Answers whether the program's "Activate Video" setting is on. */
using VideoActivationReader = std::function<bool()>;

/** The program gives the reader of its video setting at start-up; without one "plugin-video" is
    false. Message thread only. */
void setVideoActivationReader (VideoActivationReader reader);

} // namespace maquillage
