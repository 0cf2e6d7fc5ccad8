#pragma once

#include "maquillage/layout/LayoutBool.h"
#include "maquillage/layout/LayoutColor.h"
#include "maquillage/layout/LayoutCursor.h"
#include "maquillage/layout/LayoutFloat.h"
#include "maquillage/layout/LayoutInt.h"
#include "maquillage/layout/LayoutIntArray.h"
#include "maquillage/layout/LayoutPlacement.h"
#include "maquillage/layout/LayoutPosition.h"
#include "maquillage/layout/LayoutRelativeTo.h"
#include "maquillage/layout/LayoutRepeatType.h"
#include "maquillage/layout/LayoutString.h"
#include "maquillage/layout/LayoutStringArray.h"
#include "maquillage/layout/PlaceholderStringArray.h"

#include <map>

namespace maquillage
{

class StyleClass;

/** The skin's style classes by the 64-bit hash of their names (juce::String::hashCode64). */
using StyleClassMap = std::map<juce::int64, StyleClass>;

/** The style of one skin element: its class list and every typed property, each at its default
    until a class (or a script) sets it. Classes merge into it in list order, a later class winning
    for what it sets. Message thread only. */
class LayoutComponentStyle : private LiveInstanceCount<LayoutComponentStyle>
{
public:
    LayoutComponentStyle() = default;
    LayoutComponentStyle (const LayoutComponentStyle&) = default;
    LayoutComponentStyle& operator= (const LayoutComponentStyle&) = default;
    virtual ~LayoutComponentStyle() = default;

    /** Same class texts in the same order and equal property values; set flags are not compared. */
    bool operator== (const LayoutComponentStyle& other) const;
    bool differsFrom (const LayoutComponentStyle& other) const { return ! operator== (other); }

    /** Gives the named property (or the sides of a shorthand) the text. Names beginning or ending
        with "_" are switched off and answer true; an unknown name is reported on the developer
        console and answers false. */
    bool setProperty (const juce::String& name, const juce::String& value);

    /** Lays a class over this style: the class's own classes move in front of className in the
        list, and every property the class sets replaces this style's (a forced visibility
        excepted). */
    void mergeFrom (const LayoutComponentStyle& classStyle, const juce::String& className);

    /** Merges every class of the list, in order, skipping entries still holding placeholders and
        entries whose "condition:" prefix is false; unknown classes are reported. */
    void resolveClasses (const StyleClassMap& classMap);

    /** Appends the blank-separated classes of the text when appendFirst, then resolves. */
    void applyClassNames (const juce::String& classText, const StyleClassMap& classMap, bool appendFirst);

    /** Appends copies of the entries when appendFirst, then resolves. */
    void applyClassList (const PlaceholderStringArray& entries, const StyleClassMap& classMap, bool appendFirst);

    /** Appends entries start .. start + count - 1; a negative start counts as 0, a negative or too
        large count takes the rest. */
    void appendClassList (const PlaceholderStringArray& entries, int start, int count);

    /** Clears every set flag (and the class list when clearClasses); values stay. */
    void unsetAll (bool clearClasses);

    /** "visible" counts only when set: a component whose classes no longer hide it shows. */
    bool isVisible() const noexcept { return ! visible.isSet() || visible.getValue(); }

    PlaceholderStringArray classes;

    LayoutBool debug;
    LayoutBool persistantState;
    LayoutInt isOnDesktop;
    LayoutInt desktopFlags;
    LayoutBool forceOpaque;
    LayoutBool forceHandleMouseEvents;
    LayoutString inheritFrom;
    LayoutBool visible { true };
    LayoutFloat opacity { 1.0f };
    LayoutBool overflow;
    LayoutBool overflowVisible;
    LayoutPlacement overflowAlign { 3 };
    LayoutPosition x, minX, maxX, y, minY, maxY;
    LayoutPosition width, minWidth, maxWidth, height, minHeight, maxHeight;
    LayoutRelativeTo xPositionning, yPositionning;
    LayoutString fontFamily;
    LayoutPosition fontHeight;
    LayoutInt fontStyle;
    LayoutColor color, colorOver, colorDisabled, colorActive, colorActiveOver, colorActiveDisabled;
    LayoutPlacement textAlign;
    LayoutInt textElipsis { 1 };
    LayoutInt textTransform;
    LayoutColor borderColor, borderColorActive, borderColorOver, borderColorActiveOver;
    LayoutInt borderType;
    LayoutInt borderTop, borderBottom, borderLeft, borderRight;
    LayoutInt borderRadiusTopLeft, borderRadiusBottomLeft, borderRadiusTopRight, borderRadiusBottomRight;
    LayoutInt marginTop, marginBottom, marginLeft, marginRight;
    LayoutInt paddingTop, paddingBottom, paddingLeft, paddingRight;
    LayoutColor backgroundColor, backgroundColorActive, backgroundColorOver, backgroundColorActiveOver;
    LayoutColor backgroundColorGradient, backgroundColorGradientActive;
    LayoutBool backgroundColorGradientIsRadial;
    LayoutColor backgroundOverlayColor, backgroundOverlayColorActive;
    LayoutString backgroundImage, backgroundImageOver, backgroundImageActive, backgroundImageActiveOver;
    LayoutIntArray backgroundImageMap;
    LayoutPlacement backgroundAlign { 7 };
    LayoutRepeatType backgroundRepeat;
    LayoutBool backgroundStretchImage;
    LayoutBool buttonStretchImage;
    LayoutIntArray buttonMap;
    LayoutString buttonNormal, buttonOver, buttonDown, buttonDownOver;
    LayoutPlacement buttonAlign { 7 };
    LayoutString buttonGhost;
    LayoutString buttonMask;
    LayoutInt buttonSliceCount;
    LayoutFloat buttonAngleOrigin, buttonAngleStart, buttonAngleEnd;
    LayoutBool buttonSliceHorizontal { true };
    LayoutStringArray effect;
    LayoutCursor cursor;

    /** Calls visit (styleName, property of each style...) for every property, in declaration
        order, with the same member of every style given. */
    template <typename Visitor, typename... Styles>
    static void forEachProperty (Visitor&& visit, Styles&... styles);
};

template <typename Visitor, typename... Styles>
void LayoutComponentStyle::forEachProperty (Visitor&& visit, Styles&... s)
{
    visit ("debug", s.debug...);
    visit ("persistantState", s.persistantState...);
    visit ("isOnDesktop", s.isOnDesktop...);
    visit ("desktopFlags", s.desktopFlags...);
    visit ("forceOpaque", s.forceOpaque...);
    visit ("forceHandleMouseEvents", s.forceHandleMouseEvents...);
    visit ("inherit-from", s.inheritFrom...);
    visit ("visible", s.visible...);
    visit ("opacity", s.opacity...);
    visit ("overflow", s.overflow...);
    visit ("overflow-visible", s.overflowVisible...);
    visit ("overflow-align", s.overflowAlign...);
    visit ("x", s.x...);
    visit ("min-x", s.minX...);
    visit ("max-x", s.maxX...);
    visit ("y", s.y...);
    visit ("min-y", s.minY...);
    visit ("max-y", s.maxY...);
    visit ("width", s.width...);
    visit ("min-width", s.minWidth...);
    visit ("max-width", s.maxWidth...);
    visit ("height", s.height...);
    visit ("min-height", s.minHeight...);
    visit ("max-height", s.maxHeight...);
    visit ("xPositionning", s.xPositionning...);
    visit ("yPositionning", s.yPositionning...);
    visit ("font-family", s.fontFamily...);
    visit ("font-height", s.fontHeight...);
    visit ("font-style", s.fontStyle...);
    visit ("color", s.color...);
    visit ("color-over", s.colorOver...);
    visit ("color-disabled", s.colorDisabled...);
    visit ("color-active", s.colorActive...);
    visit ("color-active-over", s.colorActiveOver...);
    visit ("color-active-disabled", s.colorActiveDisabled...);
    visit ("text-align", s.textAlign...);
    visit ("text-elipsis", s.textElipsis...);
    visit ("text-transform", s.textTransform...);
    visit ("border-color", s.borderColor...);
    visit ("border-color-active", s.borderColorActive...);
    visit ("border-color-over", s.borderColorOver...);
    visit ("border-color-active-over", s.borderColorActiveOver...);
    visit ("border-type", s.borderType...);
    visit ("border-top", s.borderTop...);
    visit ("border-bottom", s.borderBottom...);
    visit ("border-left", s.borderLeft...);
    visit ("border-right", s.borderRight...);
    visit ("border-radius-top-left", s.borderRadiusTopLeft...);
    visit ("border-radius-bottom-left", s.borderRadiusBottomLeft...);
    visit ("border-radius-top-right", s.borderRadiusTopRight...);
    visit ("border-radius-bottom-right", s.borderRadiusBottomRight...);
    visit ("margin-top", s.marginTop...);
    visit ("margin-bottom", s.marginBottom...);
    visit ("margin-left", s.marginLeft...);
    visit ("margin-right", s.marginRight...);
    visit ("padding-top", s.paddingTop...);
    visit ("padding-bottom", s.paddingBottom...);
    visit ("padding-left", s.paddingLeft...);
    visit ("padding-right", s.paddingRight...);
    visit ("background-color", s.backgroundColor...);
    visit ("background-color-active", s.backgroundColorActive...);
    visit ("background-color-over", s.backgroundColorOver...);
    visit ("background-color-active-over", s.backgroundColorActiveOver...);
    visit ("background-color-gradient", s.backgroundColorGradient...);
    visit ("background-color-gradient-active", s.backgroundColorGradientActive...);
    visit ("background-color-gradient-is-radial", s.backgroundColorGradientIsRadial...);
    visit ("background-overlay-color", s.backgroundOverlayColor...);
    visit ("background-overlay-color-active", s.backgroundOverlayColorActive...);
    visit ("background-image", s.backgroundImage...);
    visit ("background-image-over", s.backgroundImageOver...);
    visit ("background-image-active", s.backgroundImageActive...);
    visit ("background-image-active-over", s.backgroundImageActiveOver...);
    visit ("background-image-map", s.backgroundImageMap...);
    visit ("background-align", s.backgroundAlign...);
    visit ("background-repeat", s.backgroundRepeat...);
    visit ("background-stretch-image", s.backgroundStretchImage...);
    visit ("button-stretch-image", s.buttonStretchImage...);
    visit ("button-map", s.buttonMap...);
    visit ("button-normal", s.buttonNormal...);
    visit ("button-over", s.buttonOver...);
    visit ("button-down", s.buttonDown...);
    visit ("button-down-over", s.buttonDownOver...);
    visit ("button-align", s.buttonAlign...);
    visit ("button-ghost", s.buttonGhost...);
    visit ("button-mask", s.buttonMask...);
    visit ("button-slice-count", s.buttonSliceCount...);
    visit ("button-angle-origin", s.buttonAngleOrigin...);
    visit ("button-angle-start", s.buttonAngleStart...);
    visit ("button-angle-end", s.buttonAngleEnd...);
    visit ("button-slice-horizontal", s.buttonSliceHorizontal...);
    visit ("effect", s.effect...);
    visit ("cursor", s.cursor...);
}

} // namespace maquillage
