/*
 * Loads the style's button pictures first, because the final placement depends on whether a
 * drawable came out of them.
 */
#include "maquillage/layout/ButtonPainter.h"

namespace maquillage
{

void ButtonPainter::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool)
{
    setImagePaths (style.buttonNormal.getValue(), style.buttonDown.getValue(), skinSource, style.buttonOver.getValue(),
                   style.buttonDownOver.getValue());

    if (style.buttonMap.isSet())
        setSliceMap (style.buttonMap);

    // A style's alignment lasts only while the current state shows no drawable.
    if (style.buttonAlign.isSet())
        setPlacement (style.buttonAlign.toRectanglePlacement());

    // Vector pictures are always centred.
    if (getStateDrawable() != nullptr)
        setPlacement (centred);
}

} // namespace maquillage
