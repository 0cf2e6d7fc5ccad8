/*
 * Implements the date and the date-and-time types, along with access to the shared TimeSecsType
 * instance. Each of the two hands out a new editor of its own kind and later recognises it by its
 * dynamic type, while describe supplies the text for a time.
 */
#include "lube/model/DateType.h"

#include "base/vice/LocalTimeTexts.h"
#include "lube/model/DateAndTimeType.h"
#include "lube/model/TimeSecsType.h"
#include "lube/ui/DateAndTimeEditor.h"

namespace lube
{

const TimeSecsType& TimeSecsType::getInstance()
{
    static const TimeSecsType instance;
    return instance;
}

const DateType& DateType::getInstance()
{
    static const DateType instance;
    return instance;
}

ValueEditor* DateType::createEditor() const
{
    return new DateEditor();
}

bool DateType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    // The second cast turns down a DateAndTimeEditor even where it also passes as a DateEditor, so
    // the two types never claim the same editor. A null editor gives false.
    return dynamic_cast<DateEditor*> (editor) != nullptr && dynamic_cast<DateAndTimeEditor*> (editor) == nullptr;
}

juce::String DateType::describe (juce::Time time) const
{
    return vice::formatShortDate (time);
}

const DateAndTimeType& DateAndTimeType::getInstance()
{
    static const DateAndTimeType instance;
    return instance;
}

ValueEditor* DateAndTimeType::createEditor() const
{
    return new DateAndTimeEditor();
}

bool DateAndTimeType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<DateAndTimeEditor*> (editor) != nullptr;
}

juce::String DateAndTimeType::describe (juce::Time time) const
{
    return vice::formatShortDate (time) + "-" + vice::formatTime (time, true);
}

} // namespace lube
