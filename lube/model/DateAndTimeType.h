#pragma once

#include "lube/model/DateType.h"

namespace lube
{

/** A point in time shown as the user's short date, "-", and the time of day without seconds.
    Its day is picked from a calendar, at 12:00. */
class DateAndTimeType : public DateType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const DateAndTimeType& getInstance();

    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

protected:
    juce::String describe (juce::Time time) const override;

private:
    DateAndTimeType() = default;
};

} // namespace lube
