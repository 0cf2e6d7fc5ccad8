#include "lube/model/RelativeTimeType.h"

#include "lube/model/RelativeTimeMsecType.h"
#include "lube/ui/RelativeTimeEditor.h"

#include <cmath>
#include <limits>

namespace lube
{

const RelativeTimeType& RelativeTimeType::getInstance()
{
    static const RelativeTimeType instance;
    return instance;
}

const RelativeTimeMsecType& RelativeTimeMsecType::getInstance()
{
    static const RelativeTimeMsecType instance;
    return instance;
}

ValueEditor* RelativeTimeType::createEditor() const
{
    return new RelativeTimeEditor();
}

bool RelativeTimeType::isEditorOf (const ValueData&, ValueEditor* editor) const
{
    return dynamic_cast<RelativeTimeEditor*> (editor) != nullptr;
}

juce::String RelativeTimeType::prettyPrint (const ValueData& payload) const
{
    return describe (get (payload), false);
}

juce::String RelativeTimeMsecType::prettyPrint (const ValueData& payload) const
{
    return describe (get (payload), true);
}

juce::String RelativeTimeType::describe (double seconds, bool withMilliseconds)
{
    if (! std::isfinite (seconds))
        return {};

    // Whole milliseconds in 64 bits, so no step below can overflow; 2^63 itself is not an int64.
    const double limit = 9223372036854774784.0;
    const auto totalMs = (juce::int64) std::min (std::abs (seconds) * 1000.0, limit);

    if (totalMs == 0)
        return {};

    const auto twoDigits = [] (juce::int64 n) { return juce::String (n).paddedLeft ('0', 2); };
    const auto totalSeconds = totalMs / 1000;
    const auto hours = totalSeconds / 3600;
    juce::String text (seconds < 0 ? "-" : "");

    if (hours > 0)
        text << twoDigits (hours) << ":";

    text << twoDigits ((totalSeconds / 60) % 60) << ":" << twoDigits (totalSeconds % 60);

    if (withMilliseconds)
        text << ":" << juce::String (totalMs % 1000).paddedLeft ('0', 3);

    return text;
}

} // namespace lube
