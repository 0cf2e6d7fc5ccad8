/*
 * Wraps JUCE's text editor as a skin field. initialise() builds the popover, installs the style,
 * reads the params and sets the first text last; the later steps rely on the earlier ones. Text
 * that is set or inserted at the caret passes through cleaned(), whose length limit also goes into
 * the input filter. Control values enter through setControlValue() and leave through
 * getControlValue(), where decimalPlaces decides between plain text and a number. Colours live in
 * a look-and-feel object the field owns, while the font is set separately because a percentage
 * height is known only in resized().
 */
#include "maquillage/widgets/StylableEditComponent.h"

#include "base/vice/ClipboardText.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/widgets/BpmFormater.h"

namespace maquillage
{

using control::ControlValue;

StylableEditComponent::StylableEditComponent() : juce::TextEditor (juce::String())
{
    setPaintingIsUnclipped (true);
    // The editor takes ownership of the filter, so BpmFormater in readParam() can simply replace
    // it. The empty character list lets any character through and leaves just the length limit.
    setInputFilter (new LengthAndCharacterRestriction (maximumLength, {}), true);
}

StylableEditComponent::~StylableEditComponent()
{
    // The members, lookAndFeel among them, are destroyed before the base class, which must not be
    // left pointing at it.
    setLookAndFeel (nullptr);
}

// A character takes at least one byte in UTF-8, so a text within the byte limit is within the
// character limit too. A text of 2000 three-byte characters has 6000 bytes, takes the substring
// path and still comes back whole.
juce::String StylableEditComponent::cleaned (const juce::String& text)
{
    // Counting characters is linear; only a text of more bytes than the limit can be too long.
    if (text.getNumBytesAsUTF8() > (size_t) maximumLength)
        return text.substring (0, maximumLength);

    return text;
}

void StylableEditComponent::setText (const juce::String& text, bool sendTextChangeMessage)
{
    juce::TextEditor::setText (cleaned (text), sendTextChangeMessage);
}

void StylableEditComponent::insertTextAtCaret (const juce::String& text)
{
    juce::TextEditor::insertTextAtCaret (cleaned (text));
}

void StylableEditComponent::initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                                        GuiActionManager* actionManager, const juce::XmlElement* element)
{
    popover = Popover::fromElement (element, skinSource, actionManager);
    // This must follow the popover, which applyStyle() styles too, and precede the params, since
    // "textToShowWhenEmpty" looks up a colour that applyStyle() installs.
    applyStyle (style, skinSource, false);

    if (element != nullptr)
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            if (param->hasAttribute ("name") && param->hasAttribute ("value"))
                readParam (*param);

    if (actionManager != nullptr)
        addListener (actionManager);

    // The action manager is already listening here, so it can hear of the first text.
    setText (text, true);
    setCaretPosition (getTotalNumChars());
}

void StylableEditComponent::readParam (const juce::XmlElement& param)
{
    const auto name = param.getStringAttribute ("name");
    const auto value = param.getStringAttribute ("value");

    if (name == "textToShowWhenEmpty")
        setTextToShowWhenEmpty (value, findColour (outlineColourId));
    else if (name == "setMultiLine")
        setMultiLine (param.getBoolAttribute ("value"), true);
    else if (name == "needsModifierToCreateNewline")
        needsModifierForNewLine = param.getBoolAttribute ("value");
    else if (name == "numberOfDecimalPlaces")
        decimalPlaces = value.getIntValue();
    else if (name == "formater" && value == "BpmFormater")
        setInputFilter (new BpmFormater (maximumLength), true);
}

void StylableEditComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow)
{
    auto next = std::make_unique<juce::LookAndFeel_V3>();
    fontHeight = style.fontHeight;

    // A colour the style leaves unset keeps the LookAndFeel_V3 default. The two outline colours
    // further down differ: unset, they become transparent, so that no border shows.
    const auto setIf = [&next] (const LayoutColor& colour, std::initializer_list<int> ids)
    {
        if (colour.isSet())
            for (auto id : ids)
                next->setColour (id, colour.getValue());
    };

    next->setColour (shadowColourId, juce::Colours::transparentBlack);
    setIf (style.backgroundColor, { backgroundColourId, highlightedTextColourId });
    setIf (style.color, { textColourId, juce::CaretComponent::caretColourId });
    setIf (style.colorActive, { highlightColourId });
    next->setColour (outlineColourId, style.borderColor.isSet() ? style.borderColor.getValue() : juce::Colours::transparentBlack);
    next->setColour (focusedOutlineColourId,
                     style.borderColorActive.isSet() ? style.borderColorActive.getValue() : juce::Colours::transparentBlack);

    fontFamily = style.fontFamily.getValue();

    // A relative height depends on the component's own height and is left to resized().
    if (fontHeight.isSet() && ! fontHeight.isRelative())
        setFont (fontOfHeight ((float) fontHeight.getValue()));

    setLookAndFeel (next.get());
    lookAndFeel = std::move (next); // the old one goes only once nothing uses it

    if (popover != nullptr)
        popover->applyStyle (skinSource, repaintNow);

    if (repaintNow)
        requestRepaint (this);
}

juce::Font StylableEditComponent::fontOfHeight (float height) const
{
    return fontFamily.isEmpty() ? juce::Font (height) : juce::Font (fontFamily, height, juce::Font::plain);
}

//==================================================================================================

juce::String StylableEditComponent::numberText (double value, int places)
{
    auto text = juce::String (value, juce::jmax (0, places));

    // If the number came out without a point, one is added with the wanted zeros: "7" with 2
    // places becomes "7.00". jmax turns the -1 of the general form into 0.
    if (! text.containsChar ('.'))
        text << "." << juce::String::repeatedString ("0", juce::jmax (0, places));

    return text;
}

// Texts are set without a change message, so a value that arrives from a control is not announced
// as an edit. A Logic value leaves the text alone: true selects all of it, false puts the caret at
// its end. A null string empties the field.
void StylableEditComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    switch (value.getKind())
    {
        case ControlValue::String: setText (value.getString() != nullptr ? *value.getString() : juce::String(), false); break;
        case ControlValue::Logic:
            if (value.getLogic())
                selectAll();
            else
                setCaretPosition (getTotalNumChars());
            break;
        case ControlValue::Real: setText (numberText (value.getReal(), decimalPlaces), false); break;
        default: break;
    }
}

control::ControlValue StylableEditComponent::getControlValue (const control::ControlAddress&) const
{
    // -1 is the initial value and means that the field holds text, not a number.
    if (decimalPlaces == -1)
        return ControlValue::string (getText());

    const auto number = getText().getDoubleValue();
    // Infinity and NaN are reported as 0.0, so receivers get a finite number.
    return ControlValue::real (std::isfinite (number) ? number : 0.0);
}

//==================================================================================================

bool StylableEditComponent::keyPressed (const juce::KeyPress& key)
{
    if (vice::isPasteKey (key))
        return vice::pasteClipboardInto (*this);

    const auto modifiers = key.getModifiers();
    const auto withModifier = modifiers.isShiftDown() || modifiers.isCtrlDown() || modifiers.isAltDown();

    // By default plain Return adds no line, while Shift, Ctrl or Alt with Return does. Either way
    // the key still goes on to the base class.
    if (isMultiLine() && key.getKeyCode() == juce::KeyPress::returnKey && (withModifier || ! needsModifierForNewLine))
        insertTextAtCaret ("\n");

    return juce::TextEditor::keyPressed (key);
}

void StylableEditComponent::performPopupMenuAction (int menuItemId)
{
    if (menuItemId == juce::StandardApplicationCommandIDs::paste)
        vice::pasteClipboardInto (*this);
    else
        juce::TextEditor::performPopupMenuAction (menuItemId);
}

void StylableEditComponent::mouseDoubleClick (const juce::MouseEvent& e)
{
    juce::TextEditor::mouseDoubleClick (e);

    if (popover != nullptr)
        popover->getBox().showOn (*this, nullptr, true);
}

void StylableEditComponent::visibilityChanged()
{
    // This is the call a modal component gets when the user clicks outside it; here it closes the
    // popover along with the field.
    if (popover != nullptr && ! isShowing() && popover->isShowing())
        popover->getBox().inputAttemptWhenModal();
}

void StylableEditComponent::resized()
{
    // applyFontToAllText() also changes text already in the field, which setFont() would not. A
    // height of 50 percent in a field 40 pixels high gives a font height of 20.
    if (fontHeight.isSet())
    {
        const auto unit = fontHeight.getUnit();

        if (unit == LayoutPosition::percent)
            applyFontToAllText (fontOfHeight ((float) (getHeight() * fontHeight.getValue() / 100.0)));
        else if (unit == LayoutPosition::pixels)
            applyFontToAllText (fontOfHeight ((float) fontHeight.getValue()));
    }

    juce::TextEditor::resized();
}

} // namespace maquillage
