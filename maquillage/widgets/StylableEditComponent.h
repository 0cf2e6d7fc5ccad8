#pragma once

#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LayoutPosition.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/widgets/Popover.h"

namespace maquillage
{

/** The widget of "edit" elements: a text field whose colours, border and font height come from
    the skin style. Its control value is its text, or with "numberOfDecimalPlaces" a Real number;
    "formater" BpmFormater restricts input to tempo numbers. Texts from anywhere (control values,
    scripts, typing, pasting) are cut to maximumLength characters, so that a hostile or runaway
    text cannot stall the message thread. Message thread only. */
class StylableEditComponent : public juce::TextEditor, public ComponentAdditionalBehaviour
{
public:
    static constexpr int maximumLength = 4096;

    StylableEditComponent();
    ~StylableEditComponent() override;

    juce::String getTagName() const override { return "edit"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return true; }

    juce::String getText() const override { return juce::TextEditor::getText(); }
    void setText (const juce::String& text) override { setText (text, true); }
    /** Sets the text, cut to maximumLength characters. */
    void setText (const juce::String& text, bool sendTextChangeMessage);

    void setControlValue (const control::ControlAddress&, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress&) const override;

    /** The text a Real value shows with that many decimal places (-1: the general form). */
    static juce::String numberText (double value, int decimalPlaces);

    /** The text cut to maximumLength characters. */
    static juce::String cleaned (const juce::String& text);

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableEditComponent>::getLiveInstanceCount(); }

    /** Pastes through the program's own clipboard read: the toolkit's decodes other programs'
        bytes unchecked. */
    bool keyPressed (const juce::KeyPress& key) override;
    void performPopupMenuAction (int menuItemId) override;
    void resized() override;
    void insertTextAtCaret (const juce::String& text) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void visibilityChanged() override;

    /** The popover of the "popover" child, or null. */
    Popover* getPopover() const noexcept { return popover.get(); }

private:
    void readParam (const juce::XmlElement& param);
    /** A plain font of the style's family (the toolkit's default without one). */
    juce::Font fontOfHeight (float height) const;

    std::unique_ptr<Popover> popover;
    LayoutPosition fontHeight;
    juce::String fontFamily;
    std::unique_ptr<juce::LookAndFeel_V3> lookAndFeel;
    int decimalPlaces = -1;
    bool needsModifierForNewLine = true;
    LiveInstanceCount<StylableEditComponent> liveCount;
};

} // namespace maquillage
