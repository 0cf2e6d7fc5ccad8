/*
 * Splits a duration in seconds into three whole-number fields and joins them again. show fills the
 * fields from the subject without change messages, so filling them does not look like typing;
 * commit reads all three fields and writes their sum to the subject. Both directions accept the
 * plain and the milliseconds duration type, and a subject of another type shows as zero.
 */
#include "lube/ui/RelativeTimeEditor.h"

#include "lube/model/RelativeTimeMsecType.h"
#include "lube/ui/FieldNumbers.h"

#include <cmath>

namespace lube
{

namespace relative_time_editor
{

bool isDuration (const Value& value)
{
    return value.getType() == &RelativeTimeType::getInstance() || value.getType() == &RelativeTimeMsecType::getInstance();
}

} // namespace relative_time_editor

RelativeTimeEditor::RelativeTimeEditor()
{
    const char* names[] = { "H", "M", "S" };

    for (size_t i = 0; i < fields.size(); ++i)
    {
        labels[i].setText (names[i], juce::dontSendNotification);
        labels[i].setFont (juce::Font (12.0f));
        labels[i].setJustificationType (juce::Justification::centred);
        fields[i].setIndents (2, 0);
        fields[i].addListener (this);
        addAndMakeVisible (labels[i]);
        addAndMakeVisible (fields[i]);
        layout.addComponent (&labels[i], 16);
        layout.addComponent (&fields[i]);
    }
}

RelativeTimeEditor::~RelativeTimeEditor()
{
    for (auto& field : fields)
        field.removeListener (this);
}

void RelativeTimeEditor::resized()
{
    // The row stops growing at 248 pixels, so a wider editor leaves its right side empty.
    layout.layout ({ 0, 0, std::min (getWidth(), 248), getHeight() });
}

void RelativeTimeEditor::parentHierarchyChanged()
{
    if (isShowing())
        sendLookAndFeelChange();
}

void RelativeTimeEditor::show()
{
    const auto& subject = getSubject();
    const double duration = subject != nullptr && relative_time_editor::isDuration (*subject)
                                ? RelativeTimeType::get (subject->getData()) : 0.0;

    // Whole seconds within 64 bits: a NaN shows as 0 and huge durations at the limit.
    const double limit = 9223372036854774784.0;
    // The NaN test must come first: clamp would hand a NaN on, and converting it to an integer is
    // undefined. The limit is the largest double below 2 to the power 63, so the conversion cannot
    // overflow.
    const auto whole = std::isnan (duration) ? (juce::int64) 0 : (juce::int64) std::clamp (duration, -limit, limit);
    // 3725.5 seconds become 3725, shown as 1, 2 and 5. Division truncates towards zero, so -90
    // shows as 0, -1 and -30, which still add up to -90.
    const juce::int64 parts[] = { whole / 3600, (whole / 60) % 60, whole % 60 };

    for (size_t i = 0; i < fields.size(); ++i)
        fields[i].setText (juce::String (parts[i]), juce::dontSendNotification);
}

void RelativeTimeEditor::commit (Value& subject)
{
    const auto read = [this] (Field f) { return (double) field_numbers::readWholeNumber (getField (f).getText()); };
    // Minutes and seconds are not held below 60: 0, 90 and 0 give 5400 seconds, which show reads
    // back as 1, 30 and 0. The sum is made in doubles, so large hours cannot overflow an integer.
    const double duration = read (hours) * 3600.0 + read (minutes) * 60.0 + read (seconds);
    const auto& type = subject.getType() == &RelativeTimeMsecType::getInstance()
                           ? (const RelativeTimeType&) RelativeTimeMsecType::getInstance() : RelativeTimeType::getInstance();
    subject.setTypedData (type, [duration] (ValueData& data, bool) { RelativeTimeType::set (data, duration); });
}

} // namespace lube
