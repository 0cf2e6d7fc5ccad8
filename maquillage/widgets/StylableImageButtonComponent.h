#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/BackgroundPainter.h"
#include "maquillage/layout/BorderPainter.h"
#include "maquillage/layout/ButtonPainter.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/layout/PlaceholderString.h"
#include "maquillage/layout/TextPainter.h"
#include "maquillage/widgets/Popover.h"

#include <map>
#include <memory>
#include <optional>
#include <set>

namespace maquillage
{

/** The widget of "button" elements: a button painted from the skin's style that is a push or
    toggle button, a selector offering its options in a popup menu (options from "option" children
    or from a data source), and a display of a control value. Presses trigger on mouse down.
    Message thread only, except setControlValue, which posts itself from other threads. */
class StylableImageButtonComponent : public juce::Button,
                                     public ComponentAdditionalBehaviour,
                                     private juce::Button::Listener,
                                     private juce::AsyncUpdater,
                                     private vice::MessageListener
{
public:
    /** Hears selections and presses; the action manager is one. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void buttonValueChanged (StylableImageButtonComponent*) {}
        virtual void buttonStateChanged (StylableImageButtonComponent*) {}
    };

    /** One entry of the menu; an empty text is a separator, id 0 a separator or a header. */
    struct Option : private LiveInstanceCount<Option>
    {
        juce::String text;
        int id = 0;
        PlaceholderString enabled { "true" };
        bool enabledOnKeyboardModifier = false;
        bool header = false;
        int deletableIndex = -1;
        int parentId = 0;
        juce::Image image, selectedImage;
        PlaceholderString onSelected;
        std::shared_ptr<juce::Drawable> drawable, selectedDrawable;
        std::vector<std::unique_ptr<Option>> children;

        bool isSeparator() const noexcept { return text.isEmpty(); }
        bool isEnabled() const;
        using LiveInstanceCount<Option>::getLiveInstanceCount;
    };

    StylableImageButtonComponent();
    ~StylableImageButtonComponent() override;

    // Skin behaviour
    void dataSourceChanged (DataSourceBase* source) override;
    void selectionChanged (DataSourceBase* source) override;
    void availabilityChanged (DataSourceBase* source) override;
    juce::String getTagName() const override { return "button"; }
    void applyStyle (const LayoutComponentStyle& style, SkinSource* skinSource, bool repaintNow) override;
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* skinSource,
                     GuiActionManager* actionManager, const juce::XmlElement* element) override;
    bool interceptsMouseClicks() const override { return editable; }
    juce::String getText() const override { return textPainter.getText(); }
    void setText (const juce::String& text) override;
    void setBackgroundColour (juce::String colourText) override;
    void setBackgroundColourActive (juce::String colourText) override;
    void setBorderColour (juce::String colourText) override;
    void setBorderColourOver (juce::String colourText) override;
    bool applyTemplateArguments (const juce::StringPairArray& values) override;
    bool hasTemplatePlaceholders() const override;
    void getTemplateKeys (juce::StringArray& keys) const override;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value) override;
    control::ControlValue getControlValue (const control::ControlAddress& address) const override;
    void invokeMethod (const juce::String& method, const juce::String& argument) override;

    // Selection
    void setSelectedId (int id, bool dontSendChangeMessage);
    /** The selected option ids, sorted; an id naming no option ends the list with the control
        value's integer. */
    juce::Array<int> getSelectedIds() const;
    int getSelectedId() const;
    bool hasNoSelection() const noexcept { return noSelection; }
    void setOptionEnabled (int id, bool shouldBeEnabled);
    /** The option with the id (0 finds none), searched from the last; null when none has it. */
    Option* findOption (int id) const;
    const std::vector<std::unique_ptr<Option>>& getOptions() const noexcept { return options; }

    const control::ControlValue* getControlValueDelta() const { return controlValueDelta ? &*controlValueDelta : nullptr; }
    const control::ControlValue* getRealControlValueDelta() const { return realDelta ? &*realDelta : nullptr; }
    const control::ControlValue* getNormalControlValueDelta() const { return normalDelta ? &*normalDelta : nullptr; }

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** A menu row's delete button asks to remove its entry once the menu closes with its id. */
    void setPendingRemovalId (int id) noexcept { pendingRemovalId = id; }

    bool isMenuShowing() const noexcept { return menuShowing; }
    /** The popover of the "popover" child, or null. */
    Popover* getPopover() const noexcept { return popover.get(); }
    /** The item height the menu opens with: "itemHeight", else the height clamped to 12..24. */
    int getMenuItemHeight() const;

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<StylableImageButtonComponent>::getLiveInstanceCount(); }

    // Component
    bool hitTest (int x, int y) override;
    void enablementChanged() override { repaint(); }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override { visibilityChanged(); }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    /** The "mouseGroup" name; empty for a button in no group. */
    const juce::String& getMouseGroup() const noexcept { return mouseGroup; }

private:
    struct ValueMessage;
    enum MessageKind
    {
        controlValueMessage,
        repaintMessage,
        selectMessage,
        enablementMessage
    };

    void buttonClicked (juce::Button*) override {}
    void buttonStateChanged (juce::Button*) override;
    void handleAsyncUpdate() override;
    void handleMessage (const vice::MessageListener::Message& message) override;

    void readOption (const juce::XmlElement& child);
    void readParam (const juce::XmlElement& param);
    void addOption (const juce::String& text, int id, int parentId, int deletableIndex, const juce::String& imageUri,
                    const juce::String& selectedImageUri, const juce::String& onSelected, const juce::String& enabled,
                    bool enabledOnKeyboardModifier);
    void addSeparator (int parentId);
    void addHeader (const juce::String& text);
    Option* findTopLevel (int id) const;
    void clearOptions();
    void loadOptionImages (Option& option, const juce::String& imageUri, const juce::String& selectedImageUri) const;

    juce::String displayText (const juce::String& text) const;
    int countNamedTopLevelOptions() const;
    bool isMultipleSelectionSource() const;
    void showMenu();
    void fillMenu (juce::PopupMenu& menu, const std::vector<std::unique_ptr<Option>>& entries, bool topLevel);
    void menuClosed (int result);
    void confirmPendingRemoval();
    void sendSelectionToSource (const Option* option, int id);
    void applyControlValue (const control::ControlValue& value);
    bool selectByText (const juce::String& text);
    void setBackgroundImageParam (const juce::String& value, const juce::String& condition);
    void requestButtonRepaint();
    /** A press that a drag brings to this button, told to the action manager as a mouse-down. */
    void pressByDrag (const juce::MouseEvent& e);
    /** The button of this group under the dragged pointer, other than this one; null when none. */
    StylableImageButtonComponent* groupButtonUnder (const juce::MouseEvent& e) const;
    void tellManager (StylableImageButtonComponent* button, bool down) const;
    void dragInGroup (const juce::MouseEvent& e);
    /** Shows the button pressed for a moment, as a trigger from the control centre. */
    void flash();
    void post (int kind, int parameter = 0);

    template <typename Call>
    void callListeners (Call call);

    TextPainter textPainter;
    BorderPainter borderPainter;
    BackgroundPainter backgroundPainter;
    ButtonPainter buttonPainter;

    bool widthFromText = false;
    SkinSource* skinSource = nullptr;
    std::vector<std::unique_ptr<Option>> options;
    bool pendingTopSeparator = false;
    std::map<int, bool> pendingSubSeparators;
    std::unique_ptr<juce::PopupMenu> menu;
    bool menuShowing = false;
    std::set<int> selectedIds;
    juce::String selectionText, defaultText;
    bool noSelection = false;
    int pendingRemovalId = -1;

    std::optional<control::ControlValue> controlValue, stringControlValue, realControlValue, controlValueDelta, realDelta,
        normalDelta;
    juce::String lastString;
    double lastNumber = 0.0;
    int lastInteger = 0;
    PlaceholderString stringControlValueText, controlValueText, backgroundImageValue, backgroundImageCondition;
    bool controlValueIsReal = false;
    bool flashing = false;
    static constexpr int flashDurationMs = 100;

    juce::Array<Listener*> listeners;
    std::unique_ptr<Popover> popover;

    // Parameters
    bool displayCurrentValue = true, hideComboIfUnnecessary = false, selectable = true, editable = true,
         dynamicTooltipText = false, displayTextFlag = true, displayIcons = false, firstCharacterIsUpperCase = false;
    int itemHeight = -1, selectionOffset = 0, controlOffset = 0;
    juce::String unit, preunit;
    juce::String mouseGroup;
    int maxDeepSearch = 0;
    bool dragCanBroadcastMouseUp = true, pressedHere = false;
    juce::Component::SafePointer<StylableImageButtonComponent> groupTarget;
    GuiActionManager* actionManager = nullptr;

    LiveInstanceCount<StylableImageButtonComponent> liveCount;
};

} // namespace maquillage
