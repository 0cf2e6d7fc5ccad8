/*
 * Turns class lists into the styles of a component's drop highlight and drag image painters, from
 * skin attributes or from a later call on LayoutManager. Each route builds a style from the class
 * map and hands it to the component, which must already have the painter, so the attributes that
 * bring painters about have to be applied first.
 */
#include "maquillage/layout/HighlightClasses.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"

namespace maquillage
{

namespace HighlightClassesHelpers
{

// Starts from a default style, so nothing of the component's own style carries into the painter.
LayoutComponentStyle styleOfClasses (const juce::String& classText, const StyleClassMap& classes)
{
    LayoutComponentStyle style;
    style.applyClassNames (classText, classes, true);
    return style;
}

} // namespace HighlightClassesHelpers

void applyHighlightClasses (LayoutComponent& component, const juce::XmlElement& element, SkinSource* skinSource,
                            const StyleClassMap& classes)
{
    // Only presence is tested, so an empty class list is passed on too.
    if (element.hasAttribute ("dropHighlightClass"))
        setDropHighlightStyle (component, element.getStringAttribute ("dropHighlightClass"), skinSource, classes);

    if (element.hasAttribute ("dragHighlighClass"))
        setDragHighlightStyle (component, element.getStringAttribute ("dragHighlighClass"), skinSource, classes);
}

void setDropHighlightStyle (LayoutComponent& component, const juce::String& classText, SkinSource* skinSource,
                            const StyleClassMap& classes)
{
    if (component.getDropHighlightPainter() != nullptr)
        component.loadDropHighlightPainters (HighlightClassesHelpers::styleOfClasses (classText, classes), skinSource);
}

void setDragHighlightStyle (LayoutComponent& component, const juce::String& classText, SkinSource* skinSource,
                            const StyleClassMap& classes)
{
    if (component.hasDragImagePainter())
        component.loadDragImagePainter (HighlightClassesHelpers::styleOfClasses (classText, classes), skinSource);
}

// Uses the manager's own skin source and class map; a null component is ignored.
void LayoutManager::setDropHighlightClass (LayoutComponent* component, const juce::String& classText)
{
    if (component != nullptr)
        setDropHighlightStyle (*component, classText, skinSource, styleClasses);
}

} // namespace maquillage
