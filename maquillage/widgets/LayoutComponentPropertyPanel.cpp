/*
 * Builds a fixed set of property rows once and then binds them to one layout element at a time.
 * Each row is recorded in the rows table with its section, key, kind and component, and the kind
 * decides how its value is read and written. Setting an element fills the rows from it; an edit
 * comes back as a change message, is matched to its row and is written into the element if it
 * differs. Most edits end by applying the element's style again. The element is not owned, so the
 * panel listens for its deletion.
 */
#include "maquillage/widgets/LayoutComponentPropertyPanel.h"

#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/widgets/ColourPropertyComponent.h"
#include "maquillage/widgets/ComponentFontSizeProperty.h"
#include "maquillage/widgets/ComponentTextProperty.h"

namespace maquillage
{

namespace
{

constexpr int shortText = 100, longText = 1000;

/** The scripts of an element by their row label. */
juce::String* scriptOf (LayoutComponent& element, const juce::String& label)
{
    // Pointers to members let the same lookup serve reading and writing. onClick is absent because
    // it is not a plain string, so callers must handle it first. The names must match the labels
    // the constructor gives the script rows: an unknown one gives null, which currentText and
    // writeBack dereference.
    const std::pair<const char*, juce::String LayoutComponent::*> scripts[] = {
        { "onDblClick", &LayoutComponent::onDblClick },           { "onMouseEnter", &LayoutComponent::onMouseEnter },
        { "onMouseExit", &LayoutComponent::onMouseExit },         { "onMouseDrag", &LayoutComponent::onMouseDrag },
        { "onItemDragEnter", &LayoutComponent::onItemDragEnter }, { "onItemDragExit", &LayoutComponent::onItemDragExit },
        { "onValueChanges", &LayoutComponent::onValueChanged },   { "onSubmit", &LayoutComponent::onSubmit },
        { "onDropped", &LayoutComponent::onDropped },             { "onFileDropped", &LayoutComponent::onFileDropped },
    };

    for (const auto& [name, member] : scripts)
        if (label == name)
            return &(element.*member);

    return nullptr;
}

/** The click script as the skin wrote it, placeholders kept. */
juce::String clickScriptOf (const LayoutComponent& element)
{
    // writeBack compares an edit with this same form, so a script with placeholders that nobody
    // touched counts as unchanged.
    return element.onClick.hasPlaceholders() ? element.onClick.getTemplateText() : element.onClick.getText();
}

/** The text form of the described style's property with the style key. */
juce::String describedText (const LayoutComponentStyle& style, const juce::String& key)
{
    // The visit goes on after a match, so the text is kept until it ends. A key that no property
    // has gives an empty string.
    juce::String text;
    LayoutComponentStyle::forEachProperty ([&] (const char* name, const auto& property)
                                           {
                                               if (key == name)
                                                   text = property.toString();
                                           },
                                           style);
    return text;
}

// Points into the style itself, so the caller can change the colour in place. Gives null for an
// unknown key or one whose property is not a colour; fill and writeBack dereference the result, so
// describedColour rows need keys of LayoutColor properties.
LayoutColor* describedColour (LayoutComponentStyle& style, const juce::String& key)
{
    LayoutColor* found = nullptr;
    LayoutComponentStyle::forEachProperty ([&] (const char* name, auto& property)
                                           {
                                               // The properties have different types and this body
                                               // is compiled for each of them; without the
                                               // compile-time test the assignment would not compile
                                               // for the others.
                                               if constexpr (std::is_same_v<std::decay_t<decltype (property)>, LayoutColor>)
                                                   if (key == name)
                                                       found = &property;
                                           },
                                           style);
    return found;
}

int displayedValue (const juce::Component& element, const juce::String& key)
{
    // Any key other than the first three gives the height.
    return key == "x" ? element.getX() : key == "y" ? element.getY() : key == "width" ? element.getWidth() : element.getHeight();
}

} // namespace

LayoutComponentPropertyPanel::LayoutComponentPropertyPanel()
{
    // The arrays only gather the rows in display order; addSection at the end hands the components
    // to the property panel, which then owns and deletes them.
    juce::Array<juce::PropertyComponent*> general, action, described, displayed;

    addRow (general, "general", Kind::id, "ID", {});
    addRow (general, "general", Kind::text, "text", {});

    addRow (action, "action", Kind::dataSource, "dataSource", {});
    addRow (action, "action", Kind::script, "onClick", {});

    // Each of these labels must also stand in the table of scriptOf, where it serves as the lookup
    // key.
    for (const auto* script : { "onDblClick", "onMouseEnter", "onMouseExit", "onMouseDrag", "onItemDragEnter", "onItemDragExit",
                                "onValueChanges", "onSubmit", "onDropped", "onFileDropped" })
        addRow (action, "action", Kind::script, script, {});

    // The label is what the user sees and the key is the property's name in the style. A key must
    // be spelled exactly as the style spells it, or a text row stays empty and a colour row has
    // nothing to point at.
    const auto describedRow = [&] (Kind kind, const char* label, const char* key) { addRow (described, "described style", kind, label, key); };
    describedRow (Kind::describedText, "X", "x");
    describedRow (Kind::describedText, "Y", "y");
    describedRow (Kind::describedText, "Width", "width");
    describedRow (Kind::describedText, "Height", "height");
    describedRow (Kind::describedText, "X positioning", "xPositionning");
    describedRow (Kind::describedText, "Y positioning", "yPositionning");
    describedRow (Kind::describedText, "font family", "font-family");
    describedRow (Kind::fontHeight, "font height", "font-height");
    describedRow (Kind::describedText, "font style", "font-style");
    describedRow (Kind::describedColour, "text color", "color");
    describedRow (Kind::describedColour, "text color (active)", "color-active");
    describedRow (Kind::describedColour, "text color (disabled)", "color-disabled");
    describedRow (Kind::describedText, "text align", "text-align");
    describedRow (Kind::describedText, "text elipsis", "text-elipsis");
    describedRow (Kind::describedColour, "background color", "background-color");
    describedRow (Kind::describedColour, "background color active", "background-color-active");
    describedRow (Kind::describedColour, "background color gradient", "background-color-gradient");
    describedRow (Kind::describedColour, "background color gradient active", "background-color-gradient-active");
    describedRow (Kind::describedText, "background image", "background-image");
    describedRow (Kind::describedText, "background image active", "background-image-active");
    describedRow (Kind::describedText, "background image map", "background-image-map");
    describedRow (Kind::describedText, "background image align", "background-align");
    describedRow (Kind::describedText, "background image repeat", "background-repeat");
    describedRow (Kind::describedColour, "border color", "border-color");

    // Makes twelve rows, such as "border top" with the key "border-top". The temporary strings
    // live until the call returns, and addRow has copied them by then.
    for (const auto* side : { "top", "bottom", "left", "right" })
        for (const auto* kind : { "border", "margin", "padding" })
            describedRow (Kind::describedText, (juce::String (kind) + " " + side).toRawUTF8(), (juce::String (kind) + "-" + side).toRawUTF8());

    describedRow (Kind::describedText, "stretch button image", "button-stretch-image");
    describedRow (Kind::describedText, "button image map", "button-map");
    describedRow (Kind::describedText, "button slice count", "button-slice-count");
    describedRow (Kind::describedText, "button normal image", "button-normal");
    describedRow (Kind::describedText, "button mask image", "button-mask");
    describedRow (Kind::describedText, "stretch over image", "button-over");
    describedRow (Kind::describedText, "stretch down image", "button-down");
    describedRow (Kind::describedText, "stretch down/over image", "button-down-over");

    // Naming the type of the first pair fixes it for the whole list. The labels repeat those of
    // the described style, which is why findRow asks for the section too: one "X" is the skin's
    // value, the other the element's current position.
    for (const auto& [label, key] : { std::pair { "X", "x" }, { "Y", "y" }, { "Width", "width" }, { "Height", "height" } })
        addRow (displayed, "displayed style", Kind::displayed, label, key);

    addSection ("general", general, true);
    addSection ("action", action, true);
    addSection ("described style", described, true);
    addSection ("displayed style", displayed, true);
}

LayoutComponentPropertyPanel::~LayoutComponentPropertyPanel()
{
    // The element may outlive the panel and must not keep it as a listener.
    clearComponent();

    // The row components still exist here, as the base class deletes them only after this body has
    // run.
    for (auto& row : rows)
        dynamic_cast<juce::ChangeBroadcaster*> (row.component)->removeChangeListener (this);
}

// Makes the component that fits the kind, listens to it and records it. The casts in fill and
// writeBack rely on this pairing of kind and class, so a new kind must be added in all three
// places.
void LayoutComponentPropertyPanel::addRow (juce::Array<juce::PropertyComponent*>& section, const juce::String& sectionName,
                                           Kind kind, const juce::String& label, const juce::String& key)
{
    juce::PropertyComponent* component = nullptr;

    if (kind == Kind::describedColour)
    {
        // Background colours can go back to their default; text and border colours cannot.
        component = new ColourPropertyComponent (label, key.startsWith ("background"), "000000", "000000");
    }
    else if (kind == Kind::fontHeight)
        component = new ComponentFontSizeProperty (label);
    else
        component = new ComponentTextProperty (label, kind == Kind::dataSource || kind == Kind::script ? longText : shortText);

    // PropertyComponent is not a ChangeBroadcaster, hence the cast across; every class used for a
    // row must derive from both.
    dynamic_cast<juce::ChangeBroadcaster*> (component)->addChangeListener (this);
    section.add (component);
    // Script rows are passed an empty key and are filed under their label, which is the name
    // scriptOf looks for.
    rows.push_back ({ sectionName, kind == Kind::script ? label : key, kind, component });
}

juce::PropertyComponent* LayoutComponentPropertyPanel::findRow (const juce::String& section, const juce::String& label) const
{
    // Compares with the component's name, not with the row's key, and gives the first match.
    for (const auto& row : rows)
        if (row.section == section && row.component->getName() == label)
            return row.component;

    return nullptr;
}

void LayoutComponentPropertyPanel::setComponent (LayoutComponent* newElement)
{
    // Comes first so that the previous element loses its listener. Setting the same element again
    // simply refreshes the rows; null leaves the panel without an element.
    clearComponent();
    element = newElement;

    if (element == nullptr)
        return;

    // Brings the call to componentBeingDeleted, without which the pointer would dangle once the
    // element is gone.
    element->addComponentListener (this);

    for (const auto& row : rows)
        fill (row);
}

// May be called at any time, also twice in a row. The rows are left as they are.
void LayoutComponentPropertyPanel::clearComponent()
{
    if (element != nullptr)
        element->removeComponentListener (this);

    element = nullptr;
}

void LayoutComponentPropertyPanel::componentBeingDeleted (juce::Component& component)
{
    // JUCE calls this from the Component destructor, when the LayoutComponent part is already
    // destroyed, so only the address may be compared and Component's own methods called.
    if (&component == element)
        clearComponent();
}

// Needs a current element. It both fills the text rows and tells writeBack what the element holds
// now, so the two always compare the same form.
juce::String LayoutComponentPropertyPanel::currentText (const Row& row) const
{
    switch (row.kind)
    {
        case Kind::id:            return element->getId();
        case Kind::text:          return element->getText();
        case Kind::dataSource:    return element->dataSourceUri;
        case Kind::script:        return row.key == "onClick" ? clickScriptOf (*element) : *scriptOf (*element, row.key);
        case Kind::describedText: return describedText (element->describedStyle, row.key);
        case Kind::displayed:     return juce::String (displayedValue (*element, row.key));
        // These two kinds have no text form here; fill and writeBack deal with them before asking
        // for one.
        case Kind::describedColour:
        case Kind::fontHeight:    break;
    }

    return {};
}

void LayoutComponentPropertyPanel::fill (const Row& row)
{
    // The static casts hold because addRow chose the class by the same kind.
    if (row.kind == Kind::describedColour)
        static_cast<ColourPropertyComponent*> (row.component)->setColour (describedColour (element->describedStyle, row.key)->getValue());
    else if (row.kind == Kind::fontHeight)
        static_cast<ComponentFontSizeProperty*> (row.component)->setValue (element->describedStyle.fontHeight.getValue());
    else
        static_cast<ComponentTextProperty*> (row.component)->setText (currentText (row));
}

void LayoutComponentPropertyPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (element == nullptr)
        return;

    // The source is the broadcaster part of a row, whose address can differ from that of its
    // PropertyComponent part, so the row is cast before comparing.
    for (const auto& row : rows)
        if (dynamic_cast<juce::ChangeBroadcaster*> (row.component) == source)
            return writeBack (row);
}

void LayoutComponentPropertyPanel::writeBack (const Row& row)
{
    // Filling the rows echoes their values here: only a value that differs from the element's is
    // written, so that showing an element never sets a style property the skin left unset.
    if (row.kind == Kind::describedColour)
    {
        // A reference into the described style, so setValue below changes the element itself.
        auto& colour = *describedColour (element->describedStyle, row.key);
        const auto edited = static_cast<ColourPropertyComponent*> (row.component)->getColour();

        if (edited != colour.getValue())
        {
            colour.setValue (edited);
            applyStyleAgain();
        }

        return;
    }

    if (row.kind == Kind::fontHeight)
    {
        // The cast drops any fraction: 14.7 counts as 14 and leaves a height of 14 untouched.
        const auto height = (int) static_cast<ComponentFontSizeProperty*> (row.component)->getValue();

        if (height != element->describedStyle.fontHeight.getValue())
        {
            element->describedStyle.fontHeight.setValue (height);
            applyStyleAgain();
        }

        return;
    }

    const auto text = static_cast<ComponentTextProperty*> (row.component)->getText();

    if (text == currentText (row))
        return;

    // Cases that return skip the style pass at the end; cases that break go on to it.
    switch (row.kind)
    {
        case Kind::id:
            element->setName (text);
            return;
        case Kind::text:
            element->setText (text);
            break;
        case Kind::dataSource:
            element->dataSourceUri = text;
            return;
        case Kind::script:
            if (row.key == "onClick")
                element->onClick.setText (text, true);
            else
                *scriptOf (*element, row.key) = text;

            return;
        case Kind::describedText:
            element->describedStyle.setProperty (row.key, text);
            break;
        case Kind::displayed:
        {
            // Starts from the present bounds so that only the edited side changes. A parsed width
            // or height below zero becomes 0, so -5 gives 0, while x and y may be negative.
            auto bounds = element->getBounds();
            const auto value = LayoutPosition (text).getValue();

            if (row.key == "x")
                bounds.setX (value);
            else if (row.key == "y")
                bounds.setY (value);
            else if (row.key == "width")
                bounds.setWidth (juce::jmax (0, value));
            else
                bounds.setHeight (juce::jmax (0, value));

            element->setBounds (bounds);
            break;
        }
        // Both kinds have returned above; they are listed to keep the switch complete.
        case Kind::describedColour:
        case Kind::fontHeight:
            break;
    }

    applyStyleAgain();
}

// Needs a current element, which changeListenerCallback has checked before any edit gets here.
void LayoutComponentPropertyPanel::applyStyleAgain()
{
    element->refreshStyle();
    // Visibility follows the described style after each such edit, so an element hidden by other
    // means shows again if its style says it is visible.
    element->setVisible (element->describedStyle.isVisible());
    element->repaint();
}

} // namespace maquillage
