#pragma once

#include "program/marlowfen/RecordSettings.h"

namespace marlowfen_engine
{

/** The "Recording" preferences page's group in the video product: its page also chooses how the
    video output is recorded. */
class RecordAndVideoSettings : public RecordSettings
{
public:
    using RecordSettings::RecordSettings;

    std::unique_ptr<juce::Component> createComponent() override;
};

} // namespace marlowfen_engine
