#pragma once

#include "maquillage/layout/BackgroundPainter.h"

namespace maquillage
{

/** A background painter fed from the button pictures ("button-normal", "button-down",
    "button-over", "button-down-over", "button-map", "button-align"); the down pictures stand for
    the active state. Colours, gradient, overlay and repeat are left as they are. Message thread
    only. */
class ButtonPainter : public BackgroundPainter
{
public:
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool flag) override;
};

} // namespace maquillage
