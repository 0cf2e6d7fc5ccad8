#pragma once

#include "lube/model/DateAndTimeType.h"
#include "lube/ui/DateEditor.h"

namespace lube
{

/** The date editor of date-and-time values: a day picked in its calendar gets the time 12:00. */
class DateAndTimeEditor : public DateEditor
{
public:
    DateAndTimeEditor() : DateEditor (DateAndTimeType::getInstance()) {}
};

} // namespace lube
