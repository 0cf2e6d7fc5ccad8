/*
 * Chooses how a value is shown by asking its type for capabilities in a fixed order: presentable,
 * then pretty-printable, then serializable. The viewer, the measuring and the drawing each follow
 * that order; if one of them differed, a value could be measured in one form and drawn in another.
 */
#include "lube/ui/ValueDisplay.h"

#include "lube/ui/Extent.h"
#include "lube/ui/Style.h"
#include "lube/ui/PrettyPrintableValueViewer.h"
#include "lube/ui/SerializableValueViewer.h"

namespace lube
{

namespace value_display
{
    /** The display text, else the text form; false when the type has neither. */
    bool textOf (const Value& value, juce::String& text)
    {
        const auto& type = *value.getType();

        if (type.isPrettyPrintable())
            text = type.prettyPrint (value.getData());
        else if (type.isSerializable())
            text = type.toText (value.getData());
        else
            return false;

        return true;
    }
} // namespace value_display

ValueViewer* createValueViewer (const Value& value)
{
    const auto& type = *value.getType();

    // A presentable type settles the choice here: even if createViewer gives null, the text
    // viewers are not tried.
    if (type.isPresentable())
        return type.createViewer (value.getData());

    if (type.isPrettyPrintable())
        return new PrettyPrintableValueViewer();

    if (type.isSerializable())
        return new SerializableValueViewer();

    return nullptr;
}

void measureValue (const Value& value, Extent& extent, const Style& style)
{
    if (value.getType()->isPresentable())
    {
        value.getType()->measure (value.getData(), extent, style);
        return;
    }

    // When textOf returns false the style is not called, so the extent keeps what the caller put
    // in it.
    if (juce::String text; value_display::textOf (value, text))
        style.measureText (text, extent);
}

void presentValue (const Value& value, juce::Graphics& g, const juce::Rectangle<int>& outerArea,
                   const juce::Rectangle<int>& innerArea, const Style& style)
{
    if (value.getType()->isPresentable())
    {
        value.getType()->present (value.getData(), g, outerArea, innerArea, style);
        return;
    }

    // Text uses the outer area alone; the inner area matters only to presentable types.
    if (juce::String text; value_display::textOf (value, text))
        style.drawText (g, outerArea, text);
}

} // namespace lube
