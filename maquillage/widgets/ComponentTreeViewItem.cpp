#include "maquillage/widgets/ComponentTreeViewItem.h"

#include "maquillage/widgets/DeveloperComponents.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace maquillage
{

namespace ComponentTreeViewItemRules
{

bool isOutsideParent (const juce::Component& component)
{
    const auto* parent = component.getParentComponent();
    return parent != nullptr && ! parent->getLocalBounds().contains (component.getBounds());
}

juce::String boundsText (const juce::Component* component)
{
    if (component == nullptr)
        return "Component Deleted";

    const auto b = component->getBounds();
    return juce::String (b.getX()) + " " + juce::String (b.getY()) + " " + juce::String (b.getWidth()) + " "
           + juce::String (b.getHeight());
}

/** The class name as written in source ("maquillage::LayoutComponent"), else as the compiler names it. */
juce::String className (const juce::Component& component)
{
    const auto* mangled = typeid (component).name();
    int status = 0;
    const std::unique_ptr<char, decltype (&std::free)> readable (abi::__cxa_demangle (mangled, nullptr, nullptr, &status),
                                                                 &std::free);
    return juce::String (status == 0 && readable != nullptr ? readable.get() : mangled);
}

} // namespace ComponentTreeViewItemRules

ComponentTreeViewItem::ComponentTreeViewItem (juce::Component& c, DeveloperComponents& owner)
    : text (c.getName() + "[id=" + c.getComponentID() + "]"),
      typeName (ComponentTreeViewItemRules::className (c)),
      inspector (owner),
      component (&c),
      childCount (c.getNumChildComponents()),
      visible (c.isVisible()),
      noSize (c.getWidth() == 0 || c.getHeight() == 0),
      outsideParent (ComponentTreeViewItemRules::isOutsideParent (c))
{
    for (auto* child : c.getChildren())
        addSubItem (new ComponentTreeViewItem (*child, owner));
}

juce::String ComponentTreeViewItem::getRowText() const
{
    return typeName + "name=" + text + " bounds=" + ComponentTreeViewItemRules::boundsText (component.getComponent());
}

void ComponentTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (noSize)
        g.fillAll (juce::Colours::red.withAlpha (0.5f));
    else if (outsideParent)
        g.fillAll (juce::Colour (0xffffff00).withAlpha (0.5f));

    g.setColour (visible ? juce::Colours::black : juce::Colour (0xff808080));
    g.drawText (getRowText(), 0, 0, width, height, juce::Justification::centredLeft, true);
}

void ComponentTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    auto* c = component.getComponent();

    if (! isNowSelected || c == nullptr)
        return;

    inspector.highlight (*c);
    inspector.editBounds (*c);
}

} // namespace maquillage
