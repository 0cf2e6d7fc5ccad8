/*
 * Turns skin text into a cursor choice, that choice back into text, and finally into a toolkit
 * cursor. The choice is either an index into the name table or an image path, and wherever both
 * are present the path wins.
 */
#include "maquillage/layout/LayoutCursor.h"

#include "maquillage/layout/StyleNames.h"

namespace maquillage
{
namespace LayoutCursorNames
{

// Indexed by the toolkit's standard cursor type; 0 (ParentCursor) is not a skin name.
constexpr const char* names[] = { "",
                                  "NoCursor",
                                  "NormalCursor",
                                  "WaitCursor",
                                  "IBeamCursor",
                                  "CrosshairCursor",
                                  "CopyingCursor",
                                  "PointingHandCursor",
                                  "DraggingHandCursor",
                                  "LeftRightResizeCursor",
                                  "UpDownResizeCursor",
                                  "UpDownLeftRightResizeCursor",
                                  "TopEdgeResizeCursor",
                                  "BottomEdgeResizeCursor",
                                  "LeftEdgeResizeCursor",
                                  "RightEdgeResizeCursor",
                                  "TopLeftCornerResizeCursor",
                                  "TopRightCornerResizeCursor",
                                  "BottomLeftCornerResizeCursor",
                                  "BottomRightCornerResizeCursor" };

int standardTypeNamed (const juce::String& text)
{
    // An empty text would equal the table's entry 0, so it is answered with -1 before the search.
    return text.isEmpty() ? -1 : indexOfStyleName (names, text);
}

} // namespace LayoutCursorNames

LayoutCursor& LayoutCursor::operator= (const juce::String& styleText)
{
    // The old path has to go first: toString and getMouseCursor prefer a path, so one left behind
    // would hide a standard name set now.
    imagePath = {};

    // "WaitCursor" is found at index 3 and stored as 3, which is also the toolkit's number for it.
    // A text that is neither in the table nor "FromParent" is kept as a path.
    if (const auto type = LayoutCursorNames::standardTypeNamed (styleText); type > 0)
        standardType = type;
    else if (styleText == "FromParent")
        fromParent = true;
    else
        imagePath = styleText;

    markSet();
    return *this;
}

void LayoutCursor::setValue (int newStandardType) noexcept
{
    standardType = newStandardType;
    markSet();
}

juce::String LayoutCursor::toString() const
{
    if (imagePath.isNotEmpty())
        return imagePath;

    // Type 0 has an empty table entry, so it is written as "NormalCursor" instead.
    return standardType == 0 ? juce::String ("NormalCursor") : styleNameAt (LayoutCursorNames::names, standardType, "NormalCursor");
}

juce::MouseCursor LayoutCursor::getMouseCursor (const ImageLoader& loadImage) const
{
    if (imagePath.isNotEmpty() && loadImage != nullptr)
        if (const auto image = loadImage (imagePath); image.isValid())
            return juce::MouseCursor (image, 0, 0);

    // The cast below needs a number from the table, so 0, negative and too large types show the
    // normal cursor.
    const auto known = juce::isPositiveAndBelow (standardType, (int) std::size (LayoutCursorNames::names)) && standardType > 0;
    return known ? juce::MouseCursor ((juce::MouseCursor::StandardCursorType) standardType)
                 : juce::MouseCursor (juce::MouseCursor::NormalCursor);
}

} // namespace maquillage
