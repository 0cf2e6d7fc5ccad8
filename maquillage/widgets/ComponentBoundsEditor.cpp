/*
 * Ties four property rows to the bounds of one component in both directions. edit copies the
 * bounds into the values; a change of any value comes back through valueChanged, which reads all
 * four rows, sets the bounds and has the inspector highlight the component.
 */
#include "maquillage/widgets/ComponentBoundsEditor.h"

#include "maquillage/widgets/DeveloperComponents.h"

namespace maquillage
{

ComponentBoundsEditor::ComponentBoundsEditor (DeveloperComponents& owner) : inspector (owner)
{
    juce::Array<juce::PropertyComponent*> rows;

    for (auto* value : { &x, &y, &w, &h })
    {
        rows.add (new juce::TextPropertyComponent (*value, value == &x   ? "x"
                                                           : value == &y ? "y"
                                                           : value == &w ? "w"
                                                                         : "h",
                                                   10, false));
        value->addListener (this);
    }

    // The panel takes ownership of the rows, which is why they are created with new and not
    // deleted here.
    panel.addProperties (rows);
    addAndMakeVisible (panel);
}

ComponentBoundsEditor::~ComponentBoundsEditor()
{
    for (auto* value : { &x, &y, &w, &h })
        value->removeListener (this);
}

juce::Value& ComponentBoundsEditor::getValue (const juce::String& row)
{
    // Any name other than "x", "y" or "w" gives the height.
    return row == "x" ? x : row == "y" ? y : row == "w" ? w : h;
}

void ComponentBoundsEditor::edit (juce::Component& component)
{
    edited = &component;
    const auto bounds = component.getBounds();
    // Values tell their listeners later, not during the assignment, so valueChanged finds all four
    // new numbers and not a new x beside an old width.
    x = bounds.getX();
    y = bounds.getY();
    w = bounds.getWidth();
    h = bounds.getHeight();
}

juce::String ComponentBoundsEditor::getBoundsText() const
{
    return x.toString() + ", " + y.toString() + ", " + w.toString() + ", " + h.toString();
}

void ComponentBoundsEditor::valueChanged (juce::Value&)
{
    // Null before the first edit call and once the edited component has been deleted.
    auto* component = edited.getComponent();

    if (component == nullptr)
        return;

    // A typed "-5" or junk must not give the toolkit a negative size.
    component->setBounds (x.toString().getIntValue(), y.toString().getIntValue(),
                          juce::jmax (0, w.toString().getIntValue()), juce::jmax (0, h.toString().getIntValue()));
    inspector.highlight (*component);
}

void ComponentBoundsEditor::resized()
{
    panel.setBounds (getLocalBounds());
}

} // namespace maquillage
