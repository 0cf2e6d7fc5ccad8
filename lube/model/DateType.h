#pragma once

#include "lube/model/TimeType.h"

namespace lube
{

/** A point in time shown as a date in the user's short date format and picked from a calendar. */
class DateType : public TimeType
{
public:
    /** The process-wide instance, made on first use. Any thread. */
    static const DateType& getInstance();

    bool isEditable() const override { return true; }
    ValueEditor* createEditor() const override;
    bool isEditorOf (const ValueData& payload, ValueEditor* editor) const override;

protected:
    DateType() = default;
    juce::String describe (juce::Time time) const override;
};

} // namespace lube
