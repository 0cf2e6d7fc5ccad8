#pragma once

#include "maquillage/layout/LayoutSettableProperty.h"

namespace maquillage
{

/** A size or offset: pixels ("40", "40px"), percent of the parent ("50%", "auto"), the size of
    the children ("children") or of the text ("text"), percent of the element's other side
    ("100W", "100%H") or of its window ("50VW", "50VH"). The number is limited to plus or minus
    maxStyleMagnitude. */
class LayoutPosition : public LayoutSettableProperty, private LiveInstanceCount<LayoutPosition>
{
public:
    enum Unit
    {
        pixels = 0,
        percent = 1,
        children = 2,
        text = 3,
        ownOtherSide = 4,
        viewportWidth = 5,
        viewportHeight = 6
    };

    static constexpr int autoValue = -1;
    static constexpr int textValue = -2;
    static constexpr int childrenValue = -3;

    /** An empty text gives 0 pixels, not set; any other is read as by the text setter. */
    explicit LayoutPosition (const juce::String& styleText = {});

    /** An empty text changes nothing, not even the set flag. */
    LayoutPosition& operator= (const juce::String& styleText);

    int getValue() const noexcept { return value; }
    void setValue (int newValue) noexcept;

    int getUnit() const noexcept { return unit; }
    bool getRelativeToHeight() const noexcept { return relativeToHeight != 0; }
    bool isAbsolute() const noexcept { return unit == pixels; }
    bool isRelative() const noexcept { return unit != pixels; }
    bool isAuto() const noexcept { return unit == percent && value == autoValue; }

    /** The stamp of the layout pass that last computed this position; -1 before any. */
    int getStamp() const noexcept { return stamp; }
    void setStamp (int newStamp) noexcept { stamp = newStamp; }

    /** A text the setter reads back as this unit and number. */
    juce::String toString() const;

    /** One of the forms above with a whole number. */
    static bool understands (const juce::String& styleText);

    /** Compares the number only: 50% equals 50px. */
    bool operator== (const LayoutPosition& other) const noexcept { return value == other.value; }
    bool operator!= (const LayoutPosition& other) const noexcept { return ! operator== (other); }

private:
    int unit = pixels;
    int relativeToHeight = 0;
    int value = 0;
    int stamp = -1;
};

} // namespace maquillage
