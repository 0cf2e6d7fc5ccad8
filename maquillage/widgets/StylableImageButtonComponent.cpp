/*
 * Implements a skin button that can also act as a toggle, a combo box with a popup menu, or one
 * key of a group played by dragging. Options come from the skin element or from a data source, and
 * picks, scripts and control values lead to setSelectedId(), which updates the text and, unless
 * told not to, informs listeners and the source. Toggle state follows from comparing incoming
 * control values with the button's own. Work arriving on other threads, and menu picks, are posted
 * and come back through handleMessage(). Several texts are templates, and filling them applies the
 * last received value again.
 */
#include "maquillage/widgets/StylableImageButtonComponent.h"

#include "control/EventTime.h"
#include "maquillage/widgets/DeletableItemComponent.h"
#include "maquillage/widgets/IconItemComponent.h"
#include "maquillage/widgets/ImageButtonActions.h"

#include "maquillage/layout/ElementConditions.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutComponentStyle.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/TimedRepainter.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "maquillage/scripting/DataSource.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSource.h"

namespace maquillage
{

using control::ControlValue;

/** A control value handed over from another thread; the message owns its copy. */
struct StylableImageButtonComponent::ValueMessage : public vice::MessageListener::Message
{
    // The kind goes in as the first number, the one handleMessage() switches on.
    explicit ValueMessage (const ControlValue& v) : Message (controlValueMessage, 0, 0, nullptr), value (v) {}
    ControlValue value;
};

bool StylableImageButtonComponent::Option::isEnabled() const
{
    // Any text other than "true" or "1" counts as disabled, unless the option may be enabled by a
    // modifier and Shift, Ctrl or Alt is down at the moment of the call. The answer can therefore
    // differ between filling the menu and picking from it.
    const auto& text = enabled.getText();

    if (text == "true" || text == "1")
        return true;

    return enabledOnKeyboardModifier
           && juce::ModifierKeys::getCurrentModifiers().testFlags (juce::ModifierKeys::shiftModifier
                                                                  | juce::ModifierKeys::ctrlModifier
                                                                  | juce::ModifierKeys::altModifier);
}

namespace
{

/** A control value made from a resolved parameter text: Normal with a ".", else Integer. */
ControlValue numberValueOf (const juce::String& text)
{
    // The spelling decides the kind: "1" gives Integer 1, while "1.0" gives Normal 1.0.
    return text.contains (".") ? ControlValue::normal (text.getDoubleValue()) : ControlValue::integer (text.getIntValue());
}

bool boolOf (const juce::XmlElement& param)
{
    return param.getBoolAttribute ("value");
}

} // namespace

//==================================================================================================
StylableImageButtonComponent::StylableImageButtonComponent() : juce::Button ({})
{
    setPaintingIsUnclipped (true);
    // Clicks fire on the press instead of the release, which is why mouseDown() sets the event
    // time around the base call.
    setTriggeredOnMouseDown (true);
    textPainter.setOwner (this);
}

StylableImageButtonComponent::~StylableImageButtonComponent()
{
    // An open menu uses this button's look-and-feel, and its deletable rows hold a reference to
    // the button, so it must go first. The call closes every active popup menu, not just this one.
    if (menuShowing)
        juce::PopupMenu::dismissAllActiveMenus();

    juce::Button::removeListener (this);
    clearOptions();
}

void StylableImageButtonComponent::clearOptions()
{
    // Separators still waiting are dropped with the options, or they would turn up in the next
    // list. selectedIds is kept, so until the list is refilled it may name options that no longer
    // exist; getSelectedIds() deals with that.
    options.clear();
    pendingTopSeparator = false;
    pendingSubSeparators.clear();
}

//==================================================================================================
// Initialisation

void StylableImageButtonComponent::initialise (const LayoutComponentStyle& style, const juce::String& text,
                                               SkinSource* newSkinSource, GuiActionManager* newActionManager,
                                               const juce::XmlElement* element)
{
    skinSource = newSkinSource;
    actionManager = newActionManager;

    if (actionManager != nullptr)
    {
        // There are two listener lists. The juce::Button one reports clicks and state changes; the
        // class's own list, filled by the unqualified addListener(), also reports changes of the
        // selected value.
        juce::Button::addListener (actionManager);
        juce::Button::addListener (&ImageButtonActions::getInstance());
        addListener (&ImageButtonActions::getInstance());
    }

    // The button listens to itself: its own buttonStateChanged() is what opens the menu on a
    // press.
    juce::Button::addListener (this);
    noSelection = false;

    if (element != nullptr)
    {
        // Parameters first, so that option texts get their unit and selections their offsets,
        // whatever order the skin wrote them in.
        for (auto* param : element->getChildWithTagNameIterator ("param"))
            readParam (*param);

        clearOptions();

        for (auto* child : element->getChildWithTagNameIterator ("option"))
            readOption (*child);

        // The popover has to exist before applyStyle() at the end, which passes the skin source on
        // to it.
        popover = Popover::fromElement (element, skinSource, actionManager);
    }

    defaultText = displayText (text);

    // An option marked "selected" has already set the text while it was read, and the element's
    // default text must not replace it.
    if (selectedIds.empty())
    {
        selectionText = defaultText;
        setButtonText (defaultText);
        textPainter.setText (defaultText, true);
    }

    applyStyle (style, skinSource, false);
}

void StylableImageButtonComponent::readOption (const juce::XmlElement& child)
{
    // Options whose conditions do not hold are left out of the list altogether, unlike disabled
    // ones, which stay in the menu.
    if (! isElementEnabled (child))
        return;

    const auto* first = child.getFirstChildElement();
    const auto text = first != nullptr && first->isTextElement() ? first->getText() : juce::String();
    const auto parentId = child.getIntAttribute ("parentId", 0);

    // "---" and a leading ">>>" are markers that dataSourceChanged() reads the same way. A ">>>"
    // header always lands at the top level; its parentId is not used.
    if (text == "---")
        addSeparator (parentId);
    else if (text.startsWith (">>>"))
        addHeader (text.fromFirstOccurrenceOf (">>>", false, false));
    else
    {
        // An option without an id gets 0, which addOption() turns into a header.
        const auto id = child.getIntAttribute ("id", 0);
        addOption (text, id, parentId, -1, child.getStringAttribute ("imageUri"), child.getStringAttribute ("selectedImageUri"),
                   child.getStringAttribute ("onSelected"), child.getStringAttribute ("enabled", "true"),
                   child.getBoolAttribute ("enabledOnKeyboardModifier"));

        // This selection is announced like a user's pick. The option must have been added first,
        // because setSelectedId() looks it up.
        if (child.getBoolAttribute ("selected"))
            setSelectedId (id, false);
    }
}

void StylableImageButtonComponent::readParam (const juce::XmlElement& param)
{
    if (! param.hasAttribute ("name") || ! param.hasAttribute ("value"))
        return;

    const auto name = param.getStringAttribute ("name");
    const auto value = param.getStringAttribute ("value");

    if (name == "displayCurrentValue")
        displayCurrentValue = boolOf (param);
    else if (name == "hideComboIfUnnecessary")
        hideComboIfUnnecessary = boolOf (param);
    else if (name == "controlValue" || name == "realControlValue")
    {
        controlValueIsReal = name == "realControlValue";
        controlValueText = value;

        // A value that is still an unfilled placeholder sets neither number here;
        // applyTemplateArguments() does so once the text is resolved. The string variant below is
        // stored at once, resolved or not.
        if (controlValueText.isResolved())
        {
            if (controlValueIsReal)
                realControlValue = ControlValue::real (controlValueText.getText().getDoubleValue());
            else
                controlValue = numberValueOf (controlValueText.getText());
        }
    }
    else if (name == "stringControlValue")
    {
        stringControlValueText = value;
        stringControlValue = ControlValue::string (stringControlValueText.getText());
    }
    else if (name == "controlValueDelta")
        controlValueDelta = ControlValue::integer (value.getIntValue());
    else if (name == "realControlValueDelta")
        realDelta = ControlValue::real (value.getDoubleValue());
    else if (name == "normalControlValueDelta")
        normalDelta = ControlValue::real (value.getDoubleValue());
    else if (name == "selectable")
        selectable = boolOf (param);
    else if (name == "editable")
    {
        editable = boolOf (param);
        setInterceptsMouseClicks (false, true);
    }
    else if (name == "toggleable")
        setClickingTogglesState (true);
    else if (name == "toggleState")
    {
        setToggleState (boolOf (param), juce::sendNotification);
        setClickingTogglesState (true);
    }
    else if (name == "tooltipText")
        setTooltip (value);
    else if (name == "dynamicTooltipText")
        dynamicTooltipText = boolOf (param);
    else if (name == "displayText")
        displayTextFlag = boolOf (param);
    else if (name == "displayIcons")
        displayIcons = boolOf (param);
    else if (name == "itemHeight")
        itemHeight = value.getIntValue();
    else if (name == "autoRepeat")
    {
        // An interval of 0 or less becomes 1. Without "initialDelay" the first repeat waits as
        // long as the interval: a value of 50 gives 50 for both.
        const auto interval = juce::jmax (1, value.getIntValue());
        setRepeatSpeed (param.getIntAttribute ("initialDelay", interval), interval, param.getIntAttribute ("minValue", 0));
    }
    else if (name == "selectionOffset")
        selectionOffset = value.getIntValue();
    else if (name == "controlOffset")
        controlOffset = value.getIntValue();
    else if (name == "firstCharacterIsUpperCase")
        firstCharacterIsUpperCase = boolOf (param);
    else if (name == "background-image")
        setBackgroundImageParam (value, param.getStringAttribute ("enabled", "true"));
    else if (name == "mouseGroup")
    {
        // With a group name set, mouseDrag() hands drags to dragInGroup(). The two settings after
        // it limit how far up the search for other buttons goes and decide how releases are
        // reported.
        mouseGroup = value;
        maxDeepSearch = param.getIntAttribute ("maxDeepSearch", 0);
        dragCanBroadcastMouseUp = param.getBoolAttribute ("dragCanBroadcastMouseUpEvent", true);
    }
    else if (name == "unit")
        unit = value;
    else if (name == "preunit")
        preunit = value;
}

//==================================================================================================
// Options

juce::String StylableImageButtonComponent::displayText (const juce::String& text) const
{
    // The capital is applied after the units are added, so it may fall on the preunit: "x " + "4"
    // + " beats" becomes "X 4 beats". A first character without an upper case form leaves the text
    // as it is.
    auto t = preunit + text + unit;

    if (firstCharacterIsUpperCase && t.isNotEmpty())
    {
        const auto first = t[0];
        const auto upper = juce::CharacterFunctions::toUpperCase (first);

        if (upper != first)
            t = juce::String::charToString (upper) + t.substring (1);
    }

    return t;
}

void StylableImageButtonComponent::loadOptionImages (Option& option, const juce::String& imageUri,
                                                     const juce::String& selectedImageUri) const
{
    const auto& catalog = LookAndFeelCatalog::getInstance();
    const auto iconPath = catalog.getIconPath (imageUri);
    const auto selectedPath = catalog.getIconPath (selectedImageUri);
    // The path decides the form of a picture: one containing ".svg" is loaded as a drawable, any
    // other as an image. A single path therefore fills one of the two and leaves the other empty,
    // as does a missing skin source for both.
    const auto isDrawing = [] (const juce::String& path) { return path.contains (".svg"); };

    const auto imageOf = [this, &isDrawing] (const juce::String& path)
    {
        return path.isEmpty() || isDrawing (path) || skinSource == nullptr ? juce::Image() : skinSource->getImage (path, -1);
    };

    const auto drawableOf = [this, &isDrawing] (const juce::String& path) -> std::shared_ptr<juce::Drawable>
    {
        if (path.isEmpty() || ! isDrawing (path) || skinSource == nullptr)
            return {};

        return skinSource->getDrawable (path);
    };

    option.image = imageOf (iconPath);
    option.selectedImage = imageOf (selectedPath);

    // An option without a picture of its own for the selected state uses its normal one.
    if (! option.selectedImage.isValid())
        option.selectedImage = option.image;

    option.drawable = drawableOf (iconPath);
    option.selectedDrawable = drawableOf (selectedPath);

    if (option.selectedDrawable == nullptr)
        option.selectedDrawable = option.drawable;
}

StylableImageButtonComponent::Option* StylableImageButtonComponent::findTopLevel (int id) const
{
    // 0 never matches, because an option with id 0 is a header and cannot be a parent.
    for (const auto& option : options)
        if (option->id == id && id != 0)
            return option.get();

    return nullptr;
}

void StylableImageButtonComponent::addOption (const juce::String& text, int id, int parentId, int deletableIndex,
                                              const juce::String& imageUri, const juce::String& selectedImageUri,
                                              const juce::String& onSelected, const juce::String& enabled,
                                              bool enabledOnKeyboardModifier)
{
    Option* parent = nullptr;

    // A child whose parent is not in the list yet is dropped, so parents must be added before
    // their children. Parents are sought at the top level alone, which limits the menu to two
    // levels.
    if (parentId != 0 && (parent = findTopLevel (parentId)) == nullptr)
        return;

    // The waiting separator goes in just before the next top-level option. A child does not use it
    // up, so the separator stays behind the whole submenu.
    if (pendingTopSeparator && parent == nullptr)
    {
        pendingTopSeparator = false;
        auto separator = std::make_unique<Option>();
        separator->enabled = "false";
        options.push_back (std::move (separator));
    }

    auto option = std::make_unique<Option>();
    option->text = text;
    option->id = id;
    option->header = id == 0;
    option->deletableIndex = deletableIndex;
    option->parentId = parentId;
    option->onSelected = onSelected;
    option->enabled = enabled;
    option->enabledOnKeyboardModifier = enabledOnKeyboardModifier;
    loadOptionImages (*option, imageUri, selectedImageUri);

    if (parent == nullptr)
    {
        options.push_back (std::move (option));
        return;
    }

    // Each submenu has its own waiting separator, kept under the parent's id, and it is placed in
    // the same way before the next child.
    if (auto pending = pendingSubSeparators.find (parentId); pending != pendingSubSeparators.end() && pending->second)
    {
        pending->second = false;
        auto separator = std::make_unique<Option>();
        separator->parentId = parentId;
        separator->enabled = "false";
        parent->children.push_back (std::move (separator));
    }

    parent->children.push_back (std::move (option));
}

void StylableImageButtonComponent::addSeparator (int parentId)
{
    // A separator waits for the next option, so that it never stands first or last.
    if (parentId == 0)
    {
        // Nothing waits while the list is empty, and repeated separators count once: "---", A,
        // "---", "---", B, "---" gives A, a separator and B.
        pendingTopSeparator = pendingTopSeparator || ! options.empty();
        return;
    }

    // A separator for an unknown parent is ignored, and one before the first child is not
    // remembered.
    if (auto* parent = findTopLevel (parentId))
        pendingSubSeparators[parentId] = ! parent->children.empty();
}

void StylableImageButtonComponent::addHeader (const juce::String& text)
{
    auto header = std::make_unique<Option>();
    header->text = text;
    header->header = true;
    options.push_back (std::move (header));
}

StylableImageButtonComponent::Option* StylableImageButtonComponent::findOption (int id) const
{
    // 0 stands for no selection and never finds an option, not even a header.
    if (id == 0)
        return nullptr;

    // The search runs backwards, so of several options with the same id the one added last wins.
    // At each step the top-level option is compared before its children.
    for (auto top = options.rbegin(); top != options.rend(); ++top)
    {
        if ((*top)->id == id)
            return top->get();

        for (auto child = (*top)->children.rbegin(); child != (*top)->children.rend(); ++child)
            if ((*child)->id == id)
                return child->get();
    }

    return nullptr;
}

void StylableImageButtonComponent::setOptionEnabled (int id, bool shouldBeEnabled)
{
    // A selected option stays enabled whatever the caller asks, since setSelectedId() refuses
    // disabled ones.
    if (auto* option = findOption (id))
        option->enabled = getSelectedIds().contains (id) || shouldBeEnabled ? "true" : "false";
}

int StylableImageButtonComponent::countNamedTopLevelOptions() const
{
    // Children are not counted. buttonStateChanged() uses the number to tell whether a list is a
    // simple two-way choice.
    return (int) std::count_if (options.begin(), options.end(),
                                [] (const auto& option) { return ! option->isSeparator() && ! option->header; });
}

//==================================================================================================
// Selection

juce::Array<int> StylableImageButtonComponent::getSelectedIds() const
{
    juce::Array<int> ids;

    for (const auto id : selectedIds)
    {
        // An id without an option, such as 0 or one left from an earlier list, is replaced by the
        // button's Integer controlValue, or by 0, and ends the list. With 5 selected, the options
        // cleared and a controlValue of Integer 3, the result is 3 alone.
        if (findOption (id) == nullptr)
        {
            ids.add (controlValue && controlValue->getKind() == ControlValue::Integer ? controlValue->getInteger() : 0);
            break;
        }

        ids.add (id);
    }

    return ids;
}

int StylableImageButtonComponent::getSelectedId() const
{
    const auto ids = getSelectedIds();
    return ids.isEmpty() ? 0 : ids.getFirst();
}

bool StylableImageButtonComponent::isMultipleSelectionSource() const
{
    auto* source = getSource();
    return source != nullptr && source->isMultipleSelection();
}

void StylableImageButtonComponent::setSelectedId (int id, bool dontSendChangeMessage)
{
    // A disabled option is refused without any change. An id that no option has, 0 for example, is
    // accepted: the button shows its default text and counts as having no selection.
    auto* option = findOption (id);

    if (option != nullptr && ! option->isEnabled())
        return;

    noSelection = option == nullptr;
    selectionText = displayText (option != nullptr ? option->text : defaultText);

    // With a multiple-selection source ids add up from call to call, so selectionChanged() empties
    // the set before it goes through the source.
    if (! isMultipleSelectionSource())
        selectedIds.clear();

    selectedIds.insert (id);

    // Picking what a selectable button already shows ends here, before any repaint or message. A
    // button that is not "selectable" carries on, so choosing the same entry again acts again, as
    // in a menu of commands.
    if (textPainter.getText() == selectionText && selectable && ! isMultipleSelectionSource())
        return;

    textPainter.setText (selectionText, true);
    setButtonText (selectionText);

    if (option != nullptr)
    {
        if (option->selectedImage.isValid())
            textPainter.setIcon (option->selectedImage);

        if (option->selectedDrawable != nullptr)
            textPainter.setIconDrawable (option->selectedDrawable.get());
    }

    if (! dontSendChangeMessage)
    {
        // Own listeners hear of the change later, from handleAsyncUpdate(), and several changes
        // before then are merged into one call. The data source and the option's script are
        // handled at once.
        triggerAsyncUpdate();
        sendSelectionToSource (option, id);
    }

    requestButtonRepaint();
}

void StylableImageButtonComponent::sendSelectionToSource (const Option* option, int id)
{
    if (auto* source = getSource())
    {
        // Ids start at 1 and source indices at 0, so id 3 selects index 2. jmax keeps id 0 from
        // becoming index -1.
        source->setSelected (juce::jmax (0, id - 1), true, true);
        // The selection is read back from the source, which has the last word. That pass calls
        // setSelectedId() with messages off, so it does not come back here.
        selectionChanged (source);
        GuiActionManager::getInstance();
        ImageButtonActions::getInstance().buttonValueChanged (this);
    }

    if (option != nullptr && option->onSelected.getText().isNotEmpty())
    {
        juce::String ignored;
        GuiActionManager::getInstance().runScript (option->onSelected.getText(), ignored, "buttonValueChanged");
    }
}

//==================================================================================================
// Presses and the menu

void StylableImageButtonComponent::flash()
{
    if (! isEnabled())
        return;

    // setState() reports the pressed state to buttonStateChanged() during the call, and the flag
    // keeps that from opening the menu or the popover.
    flashing = true;
    setState (buttonDown);
    flashing = false;

    // The button may be gone by then, hence the weak pointer. If the user is really holding it
    // down, the pressed state stays until the release.
    juce::Timer::callAfterDelay (flashDurationMs, [weak = juce::Component::SafePointer<StylableImageButtonComponent> (this)]
                                 {
                                     if (weak != nullptr && weak->getState() == buttonDown && ! weak->isMouseButtonDown())
                                         weak->setState (buttonNormal);
                                 });
}

void StylableImageButtonComponent::buttonStateChanged (juce::Button*)
{
    callListeners ([this] (Listener& l) { l.buttonStateChanged (this); });

    // Listeners hear of every state change, but just a real press of an editable button goes on to
    // the selection, the menu or the popover.
    if (getState() != buttonDown || ! editable || flashing)
        return;

    // Two choices need no menu; each press goes to the other one. Id 1 becomes 2, id 2 becomes 3
    // and wraps to 1, and no selection (0) becomes 1. This relies on the two options having ids 1
    // and 2.
    if (selectable && hideComboIfUnnecessary && countNamedTopLevelOptions() == 2)
    {
        const auto next = getSelectedId() + 1;
        setSelectedId (next > 2 ? 1 : next, false);
    }
    else
        showMenu();

    // Other presses, such as a right click or one made from the keyboard, do not open the popover.
    if (popover != nullptr && juce::ModifierKeys::currentModifiers.isLeftButtonDown())
    {
        popover->getBox().showOn (*this, nullptr, true);
        requestButtonRepaint();
    }
}

void StylableImageButtonComponent::visibilityChanged()
{
    // A button that goes away takes its open popover with it.
    if (popover != nullptr && ! isShowing() && popover->isShowing())
        popover->getBox().inputAttemptWhenModal();
}

int StylableImageButtonComponent::getMenuItemHeight() const
{
    // Without an "itemHeight" of at least 1, rows follow the button's height within limits: a
    // button 40 high gives rows of 24, one 8 high rows of 12.
    return itemHeight >= 1 ? itemHeight : juce::jlimit (12, 24, getHeight());
}

// Calls itself once per submenu with topLevel false, and there nested entries, delete rows and
// icon rows are not built. The order of the tests matters: separators and headers must be caught
// before their ids are used, and a parent becomes a submenu even if it is deletable or has an
// icon.
void StylableImageButtonComponent::fillMenu (juce::PopupMenu& target, const std::vector<std::unique_ptr<Option>>& entries,
                                             bool topLevel)
{
    const auto selected = getSelectedIds();

    for (const auto& option : entries)
    {
        // Buttons that are not "selectable" show no ticks, since their entries act as commands.
        const auto ticked = selectable && selected.contains (option->id);
        const auto text = displayText (option->text);

        if (option->isSeparator())
            target.addSeparator();
        else if (option->header)
            target.addSectionHeader (juce::translate (text));
        else if (topLevel && ! option->children.empty())
        {
            juce::PopupMenu submenu;
            submenu.setLookAndFeel (&getLookAndFeel());
            fillMenu (submenu, option->children, false);
            target.addSubMenu (text, submenu, option->isEnabled());
        }
        else if (topLevel && option->deletableIndex != -1)
        {
            auto row = std::make_unique<DeletableItemComponent> (option->id, *this, ticked);
            row->setName (text);
            target.addCustomItem (option->id, std::move (row));
        }
        else if (topLevel && (option->image.isValid() || option->drawable != nullptr))
            target.addCustomItem (option->id, std::make_unique<IconItemComponent> (text, option->isEnabled(), ticked, option->image,
                                                                                   option->drawable.get(), itemHeight));
        else
            target.addItem (option->id, text, option->isEnabled(), ticked, option->image);
    }
}

void StylableImageButtonComponent::showMenu()
{
    // An empty list opens nothing, and a second press cannot open another menu while one is up.
    // menuClosed() clears the flag.
    if (options.empty() || menuShowing)
        return;

    menu = std::make_unique<juce::PopupMenu>();
    menu->setLookAndFeel (&getLookAndFeel());
    fillMenu (*menu, options, true);
    menuShowing = true;

    const auto selected = getSelectedIds();
    // The menu scrolls to the first selected entry, or to id 1 if nothing is selected, and is at
    // least as wide as the button.
    const auto menuOptions = juce::PopupMenu::Options()
                                 .withTargetComponent (this)
                                 .withItemThatMustBeVisible (selected.isEmpty() ? 1 : selected.getFirst())
                                 .withMinimumWidth (getWidth())
                                 .withMaximumNumColumns (1)
                                 .withStandardItemHeight (getMenuItemHeight());

    // The call returns at once. The result arrives in menuClosed() after the menu has gone,
    // provided the button still exists.
    menu->showMenuAsync (menuOptions, [weak = juce::Component::SafePointer<StylableImageButtonComponent> (this)] (int result)
                         {
                             if (weak != nullptr)
                                 weak->menuClosed (result);
                         });
}

void StylableImageButtonComponent::menuClosed (int result)
{
    menuShowing = false;
    menu.reset();

    // 0 means the menu was dismissed without a pick. A result equal to pendingRemovalId asks to
    // remove that entry, so it must not be selected as well.
    if (result != 0 && result == pendingRemovalId)
    {
        confirmPendingRemoval();
        enablementChanged();
    }
    else if (result != 0)
    {
        // The selection is posted so that its listeners and scripts run after this menu callback
        // has returned. The enablement update is posted second and follows it.
        post (selectMessage, result);
        post (enablementMessage);
    }
}

void StylableImageButtonComponent::confirmPendingRemoval()
{
    if (pendingRemovalId == -1)
        return;

    auto* source = dynamic_cast<DataSource*> (getSource());
    const auto* option = findTopLevel (pendingRemovalId);
    // The request is cleared before the checks that may return early, so it cannot be carried out
    // by a later menu.
    pendingRemovalId = -1;

    if (source == nullptr || option == nullptr || option->deletableIndex < 0)
        return;

    // The index is copied because the question is answered later, when the option itself may have
    // been replaced.
    const auto index = option->deletableIndex;
    const auto message = juce::translate ("Are you sure you want to remove \"") + source->getStringAt (index, "default")
                         + juce::translate ("\"?");
    const auto title = juce::translate ("Remove");

    juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::QuestionIcon, title, message, {}, {}, this,
                                        juce::ModalCallbackFunction::create (
                                            [weak = juce::Component::SafePointer<StylableImageButtonComponent> (this), source, index] (int ok)
                                            {
                                                // The source is still the one asked about only while the button is attached to it.
                                                if (ok != 0 && weak != nullptr && weak->getSource() == source)
                                                    source->removeItem (index, true);
                                            }));
}

//==================================================================================================
// Data source

void StylableImageButtonComponent::dataSourceChanged (DataSourceBase* source)
{
    // The list is emptied even for a null source or one that is not attached, so detaching a
    // source leaves no stale entries.
    clearOptions();

    if (source == nullptr || source != getSource())
        return;

    noSelection = source->getFirstSelectedIndex() == -1;
    int parentId = 0;
    // The choice a source hands an element while it is built is no pick of the performer's: it
    // runs none of the element's handlers, whose scripts the skin may not have loaded yet, and
    // sends nothing back (the pad FX selector would set the focused pad's FX to its first entry).
    auto* layout = LayoutManager::getInstanceWithoutCreating();
    const auto elementBeingBuilt = layout != nullptr && layout->isBuilding();

    for (int i = 0; i < source->getNumItems(); ++i)
    {
        const auto text = source->getStringAt (i, "default");

        if (text == "---")
        {
            addSeparator (0);
            continue;
        }

        if (text.startsWith (">>>"))
        {
            addHeader (text.fromFirstOccurrenceOf (">>>", false, false));
            continue;
        }

        // Separators and headers use up an index too, so ids may have gaps. Items "A", "---",
        // "###B", "C" give A id 1, B id 3 as a child of A, and C id 4.
        const auto id = i + 1;
        const auto isChild = text.startsWith ("###");
        const auto* properties = source->getItemPropertiesConst (i);
        const auto property = [properties] (const char* key)
        { return properties != nullptr ? properties->getValue (key) : juce::String(); };
        // Just entries the source marks as editable by the user carry their index for removal; the
        // others get -1 and a normal row.
        const auto deletable = properties != nullptr && properties->getBoolValue ("userEditableEntryType", false);

        addOption (isChild ? text.fromFirstOccurrenceOf ("###", false, false) : text, id, isChild ? parentId : 0,
                   deletable ? i : -1, property ("iconUri"), property ("selectedIconUri"), property ("onSelectedScript"),
                   "true", false);

        if (! isChild)
            parentId = id;

        // An entry is selected if the source says so or if its text is the one already shown,
        // which keeps the choice when the source is rebuilt. Entries start out enabled so that
        // this selection is not refused; the rest then take their state from the source.
        if (source->isSelected (i) || (selectionText.isNotEmpty() && selectionText == text))
            setSelectedId (id, elementBeingBuilt);
        else
            setOptionEnabled (id, source->isAvailable (i));
    }
}

void StylableImageButtonComponent::selectionChanged (DataSourceBase* source)
{
    if (source == nullptr || source != getSource())
        return;

    // The set is emptied first because setSelectedId() adds to it when the source allows several
    // selections. Messages are off in the loop, as the source already knows its own selection.
    selectedIds.clear();

    if (source->getFirstSelectedIndex() == -1)
        textPainter.setText (displayText (defaultText), true);
    else
        for (int i = 0; i < source->getNumItems(); ++i)
            if (source->isSelected (i))
                setSelectedId (i + 1, true);

    requestButtonRepaint();
}

void StylableImageButtonComponent::availabilityChanged (DataSourceBase* source)
{
    if (source == nullptr || source != getSource())
        return;

    for (auto i = (int) options.size(); --i >= 0;)
    {
        auto& option = *options[(size_t) i];
        option.enabled = selectedIds.count (option.id) != 0 || source->isAvailable (i) ? "true" : "false";
    }
}

//==================================================================================================
// Control values

control::ControlValue StylableImageButtonComponent::getControlValue (const control::ControlAddress&) const
{
    // The first value that applies wins: a fixed Normal or Integer controlValue, then the
    // selection, then the string, then the real number and last the toggle state.
    if (controlValue && (controlValue->getKind() == ControlValue::Normal || controlValue->getKind() == ControlValue::Integer))
        return *controlValue;

    // Ids become values counted from selectionOffset: id 3 is reported as 2 with an offset of 0,
    // and as 12 with an offset of 10.
    if (! selectedIds.empty())
        return ControlValue::integer (selectionOffset + getSelectedId() - 1);

    if (stringControlValue)
        return *stringControlValue;

    if (realControlValue)
        return *realControlValue;

    return ControlValue::logic (getToggleState());
}

void StylableImageButtonComponent::setControlValue (const control::ControlAddress&, const control::ControlValue& value)
{
    // On another thread the caller returns before the value has been applied, because the options
    // and painters are changed on the message thread.
    if (vice::MessageListener::isOffMessageThread())
    {
        vice::MessageListener::postMessage (this, new ValueMessage (value));
        return;
    }

    applyControlValue (value);
}

bool StylableImageButtonComponent::selectByText (const juce::String& text)
{
    for (size_t i = 0; i < options.size(); ++i)
    {
        if (options[i]->text == text)
        {
            setSelectedId ((int) i + 1, true);
            return true;
        }
    }

    return false;
}

void StylableImageButtonComponent::applyControlValue (const control::ControlValue& value)
{
    // The order of the tests decides how a value is read. With more than one option an Integer
    // picks an entry, id = value + controlOffset, before it is considered for the toggle
    // comparison: value 0 with offset 1 picks id 1. This mirrors getControlValue() when
    // controlOffset equals 1 - selectionOffset.
    const auto kind = value.getKind();
    const auto showText = [this] (const juce::String& text)
    {
        // A text that matches an option selects it; any other is shown as it is. The surrounding
        // layout element then gets the resulting text, so both hold the same.
        if (! selectByText (text))
            setText (text);

        if (auto* element = dynamic_cast<LayoutComponent*> (getParentComponent()))
            element->setText (getText());
    };

    if (kind == ControlValue::Logic)
    {
        setToggleState (value.getLogic(), juce::dontSendNotification);

        // Without a data source the options stand for off and on: false picks id 1, true picks id
        // 2.
        if (! options.empty() && getSource() == nullptr)
            setSelectedId (value.getLogic() ? 2 : 1, true);
    }
    else if (kind == ControlValue::Integer && options.size() > 1)
        setSelectedId (value.getInteger() + controlOffset, true);
    else if (kind == ControlValue::Integer && controlValue)
    {
        // The value is remembered so that applyTemplateArguments() can repeat the comparison once
        // a placeholder has been filled. Several buttons with different control values thus behave
        // like radio buttons: the one that equals the value lights up.
        lastInteger = value.getInteger();
        setToggleState (lastInteger == controlValue->getInteger(), juce::dontSendNotification);
    }
    else if (kind == ControlValue::Normal && controlValue)
    {
        lastNumber = value.getNormal();
        setToggleState (lastNumber == controlValue->getNormal(), juce::dontSendNotification);
    }
    else if (kind == ControlValue::Real && realControlValue)
    {
        lastNumber = value.getReal();
        setToggleState (lastNumber == realControlValue->getReal(), juce::dontSendNotification);
    }
    else if (kind == ControlValue::Trigger)
        flash();
    else if (kind == ControlValue::String && stringControlValue)
    {
        lastString = value.getString() != nullptr ? *value.getString() : juce::String();
        setToggleState (lastString == stringControlValueText.getText(), juce::dontSendNotification);
    }
    else if (kind == ControlValue::String)
        showText (value.getString() != nullptr ? *value.getString() : juce::String());
    else if (kind == ControlValue::Integer)
        showText (juce::String (value.getInteger()));

    // Whatever a branch above did, a button with a controlValue ends up on exactly when that value
    // equals the incoming one. Logic is left out because it sets the toggle state directly.
    if (controlValue && kind != ControlValue::Logic)
        setToggleState (*controlValue == value, juce::dontSendNotification);

    requestButtonRepaint();
}

void StylableImageButtonComponent::invokeMethod (const juce::String& method, const juce::String& argument)
{
    // An argument that is not a number reads as 0, which clears the selection and shows the
    // default text.
    if (method == "setSelectedId")
        setSelectedId (argument.getIntValue(), false);
    else if (method == "setSelectedIdWithoutChangeMessage")
        setSelectedId (argument.getIntValue(), true);
    else if (method == "click")
        triggerClick();
}

//==================================================================================================
// Placeholders

void StylableImageButtonComponent::setBackgroundImageParam (const juce::String& value, const juce::String& condition)
{
    backgroundImageValue = value;
    backgroundImageCondition = condition;

    // Just a template that has been filled is loaded here. A plain path needs no loading at this
    // point, since applyStyle() puts it in place of the style's background.
    if (backgroundImageValue.hasPlaceholders() && backgroundImageValue.isResolved()
        && backgroundImageCondition.getText() != "false" && backgroundPainter.setImage (backgroundImageValue.getText(), skinSource))
        requestButtonRepaint();
}

bool StylableImageButtonComponent::applyTemplateArguments (const juce::StringPairArray& values)
{
    auto changed = textPainter.applyTemplateArguments (values);
    // Each call stands before "|| changed"; the other way round, an earlier change would skip it
    // and leave its text unfilled.
    changed = backgroundImageValue.applyValues (values) || changed;
    changed = backgroundImageCondition.applyValues (values) || changed;

    // The template texts are passed on, not the filled ones, so the placeholders survive for the
    // next fill.
    if (backgroundImageValue.hasPlaceholders() || backgroundImageCondition.hasPlaceholders())
        setBackgroundImageParam (backgroundImageValue.getTemplateText(), backgroundImageCondition.getTemplateText());

    if (stringControlValueText.hasPlaceholders())
    {
        changed = stringControlValueText.applyValues (values) || changed;
        stringControlValue = ControlValue::string (stringControlValueText.getText());
        // The last received text is compared again, because the button's own text may now match it
        // or no longer do so.
        applyControlValue (ControlValue::string (lastString));
    }

    if (controlValueText.hasPlaceholders())
    {
        changed = controlValueText.applyValues (values) || changed;

        if (controlValueText.isResolved())
        {
            const auto& text = controlValueText.getText();

            if (controlValueIsReal)
            {
                realControlValue = ControlValue::real (text.getDoubleValue());
                applyControlValue (ControlValue::real (lastNumber));
            }
            else
            {
                // The kind is settled by the first fill and kept afterwards, so that the
                // remembered value of the same kind is the one compared: "3" makes it an Integer,
                // and a later "4" gives Integer 4 checked against lastInteger.
                const auto wasInteger = controlValue ? controlValue->getKind() == ControlValue::Integer : ! text.contains (".");
                controlValue = wasInteger ? ControlValue::integer (text.getIntValue()) : ControlValue::normal (text.getDoubleValue());
                applyControlValue (wasInteger ? ControlValue::integer (lastInteger) : ControlValue::normal (lastNumber));
            }
        }
    }

    // The function needs a named type to call itself for the children of each option.
    const std::function<void (std::vector<std::unique_ptr<Option>>&)> applyToOptions = [&] (auto& entries)
    {
        for (auto& option : entries)
        {
            changed = option->onSelected.applyValues (values) || changed;
            changed = option->enabled.applyValues (values) || changed;
            applyToOptions (option->children);
        }
    };

    applyToOptions (options);
    return changed;
}

bool StylableImageButtonComponent::hasTemplatePlaceholders() const
{
    // The answer comes from the key list itself, so a template added there is covered here as
    // well.
    juce::StringArray keys;
    getTemplateKeys (keys);
    return ! keys.isEmpty();
}

void StylableImageButtonComponent::getTemplateKeys (juce::StringArray& keys) const
{
    // A key used in several texts is listed once for each use.
    keys.addArray (textPainter.getPlaceholderKeys());

    for (const auto* text : { &stringControlValueText, &controlValueText, &backgroundImageValue, &backgroundImageCondition })
        keys.addArray (text->getPlaceholderKeys());

    const std::function<void (const std::vector<std::unique_ptr<Option>>&)> collect = [&] (const auto& entries)
    {
        for (const auto& option : entries)
        {
            keys.addArray (option->onSelected.getPlaceholderKeys());
            keys.addArray (option->enabled.getPlaceholderKeys());
            collect (option->children);
        }
    };

    collect (options);
}

//==================================================================================================
// Style, text and painting

void StylableImageButtonComponent::applyStyle (const LayoutComponentStyle& style, SkinSource* newSkinSource, bool repaintNow)
{
    // Kept for setText(), which must lay the element out again when its width depends on the text.
    widthFromText = style.width.getUnit() == LayoutPosition::text;
    // The changes go into a copy: the "background-image" param replaces the style's picture for
    // this button without touching the caller's style.
    auto applied = style;

    if (backgroundImageValue.isNotEmpty() && backgroundImageCondition.getText() != "false")
        applied.backgroundImage = backgroundImageValue.getText();

    textPainter.applyStyle (applied);
    // The painters are told not to repaint; a single request at the end covers them all.
    backgroundPainter.applyStyle (applied, newSkinSource, false);
    buttonPainter.applyStyle (applied, newSkinSource, false);
    borderPainter.applyStyle (applied);

    if (popover != nullptr)
        popover->applyStyle (newSkinSource, false);

    if (applied.opacity.isSet())
        setAlpha (applied.opacity.getValue());

    if (repaintNow)
        requestButtonRepaint();
}

void StylableImageButtonComponent::setText (const juce::String& text)
{
    auto t = displayText (text);

    // An empty text falls back to the default. This is tested after the units are added, so a
    // button with a unit shows that unit instead.
    if (t.isEmpty() && defaultText.isNotEmpty())
        t = defaultText;

    setButtonText (t);
    textPainter.setText (t, false);

    // The tooltip is taken from the painter, so it has to come after the painter's text is set.
    if (dynamicTooltipText)
        setTooltip (textPainter.getText());

    // The new text may need another width, so the parent element is laid out at once.
    if (widthFromText)
        if (auto* element = dynamic_cast<LayoutComponent*> (getParentComponent()))
            LayoutManager::getInstance().updateLayout (element, false, true, false, (int) juce::Time::getMillisecondCounter());

    requestButtonRepaint();
}

void StylableImageButtonComponent::setBackgroundColour (juce::String colourText)
{
    backgroundPainter.setBackgroundColour (colourText);
    requestButtonRepaint();
}

void StylableImageButtonComponent::setBackgroundColourActive (juce::String colourText)
{
    backgroundPainter.setBackgroundColourActive (colourText);
    requestButtonRepaint();
}

void StylableImageButtonComponent::setBorderColour (juce::String colourText)
{
    borderPainter.setBorderColour (colourText);
    requestButtonRepaint();
}

void StylableImageButtonComponent::setBorderColourOver (juce::String colourText)
{
    borderPainter.setBorderColourOver (colourText);
    requestButtonRepaint();
}

bool StylableImageButtonComponent::hitTest (int, int)
{
    // This replaces JUCE's own test, which would read the flags set by setInterceptsMouseClicks().
    // A button that is not editable lets the mouse through to what lies behind it.
    return editable;
}

void StylableImageButtonComponent::resized()
{
    textPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    backgroundPainter.setSize (getWidth(), getHeight());
    buttonPainter.setSize (getWidth(), getHeight());
}

void StylableImageButtonComponent::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto enabled = isEnabled();
    const auto over = enabled && isMouseOver;
    // A toggled button looks active even while disabled, whereas hover and press need it to be
    // enabled.
    const auto active = (enabled && isButtonDown) || getToggleState();

    // Painting goes from back to front: background, button picture, then text and icons, with the
    // border last on top of them.
    for (auto* painter : { &backgroundPainter, static_cast<BackgroundPainter*> (&buttonPainter) })
    {
        painter->setActive (active);
        painter->setEnabled (enabled);
        painter->setMouseOver (over);
        painter->paint (g);
    }

    if (textPainter.getText().isNotEmpty() && displayCurrentValue)
    {
        // Text shown without a real selection is drawn in the disabled look, like a hint.
        textPainter.setDisabled (! enabled || noSelection);
        textPainter.setStates (over, active);
        textPainter.paint (g, displayTextFlag, displayIcons);
    }

    borderPainter.setActive (active);
    borderPainter.setMouseOver (over);
    borderPainter.paint (g);
}

//==================================================================================================
// Mouse groups: a drag that starts on one button of a group presses each one it passes over

void StylableImageButtonComponent::tellManager (StylableImageButtonComponent* button, bool down) const
{
    // The manager deals in layout elements, so the button's nearest enclosing one is reported.
    // Without an element or a manager nothing is sent.
    auto* element = button != nullptr ? button->findParentComponentOfClass<LayoutComponent>() : nullptr;

    if (actionManager == nullptr || element == nullptr)
        return;

    if (down)
        actionManager->leftMouseDown (element);
    else
        actionManager->leftMouseUp (element);
}

void StylableImageButtonComponent::pressByDrag (const juce::MouseEvent& e)
{
    // Makes up for a press that began elsewhere: the button behaves as if pressed now, and the
    // manager is told as well.
    pressedHere = true;
    juce::Button::mouseDown (e);
    tellManager (this, true);
}

StylableImageButtonComponent* StylableImageButtonComponent::groupButtonUnder (const juce::MouseEvent& e) const
{
    auto* searchRoot = getParentComponent();

    // maxDeepSearch sets how many parents up the search starts: 0 and 1 both mean the direct
    // parent, 3 means two levels above it. It stops early at the top of the hierarchy.
    for (int level = 1; level < maxDeepSearch && searchRoot != nullptr && searchRoot->getParentComponent() != nullptr; ++level)
        searchRoot = searchRoot->getParentComponent();

    if (searchRoot == nullptr)
        return nullptr;

    // The walk goes from the deepest component under the mouse outwards, and the first button it
    // meets decides: if that is this button or one of another group, the result is null.
    for (auto* c = searchRoot->getComponentAt (searchRoot->getLocalPoint (this, e.getPosition())); c != nullptr && c != searchRoot;
         c = c->getParentComponent())
        if (auto* button = dynamic_cast<StylableImageButtonComponent*> (c))
            return button != this && button->mouseGroup == mouseGroup ? button : nullptr;

    return nullptr;
}

void StylableImageButtonComponent::mouseDown (const juce::MouseEvent& e)
{
    pressedHere = true;
    // The button acts on the press: what it dispatches happened when the user pressed.
    const control::EventTime::Scope pressedAt (e.eventTime);
    juce::Button::mouseDown (e);
}

void StylableImageButtonComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (mouseGroup.isNotEmpty())
    {
        dragInGroup (e);
        return;
    }

    // A drag can reach a button that was not pressed, or whose press has ended; it is pressed
    // first so that the base class sees a complete gesture.
    if (! pressedHere)
        pressByDrag (e);

    juce::Button::mouseDrag (e);
}

void StylableImageButtonComponent::dragInGroup (const juce::MouseEvent& e)
{
    juce::Component& self = *this;

    // JUCE keeps sending the drag to the button where it began, so this one passes it on to the
    // others. With the mouse back over this button, the one pressed last is released before this
    // one is pressed again, so two keys do not sound at once.
    if (self.contains (e.getPosition()))
    {
        if (auto* previous = groupTarget.getComponent())
        {
            static_cast<juce::Component*> (previous)->mouseUp (e.getEventRelativeTo (previous));

            if (dragCanBroadcastMouseUp)
                tellManager (previous, false);

            groupTarget = nullptr;
            pressByDrag (e);
        }
        else if (! pressedHere)
        {
            pressByDrag (e);
            juce::Button::mouseDrag (e);
        }
        else
            juce::Button::mouseDrag (e);

        return;
    }

    if (auto* target = groupButtonUnder (e))
    {
        // If releases may not be broadcast, this button gets its normal release here. Otherwise
        // just the manager is told, once, because pressedHere is cleared right after.
        if (! dragCanBroadcastMouseUp)
            juce::Button::mouseUp (e);
        else if (pressedHere)
            tellManager (this, false);

        pressedHere = false;

        // Still over the same button: it gets the drag, not a second press.
        if (target == groupTarget.getComponent())
        {
            static_cast<juce::Component*> (target)->mouseDrag (e.getEventRelativeTo (target));
            return;
        }

        // The old target is released before the new one is pressed. Positions are converted for
        // each button, as the event is relative to this one.
        if (auto* previous = groupTarget.getComponent())
        {
            static_cast<juce::Component*> (previous)->mouseUp (e.getEventRelativeTo (previous));

            if (dragCanBroadcastMouseUp)
                tellManager (previous, false);
        }

        groupTarget = target;
        static_cast<juce::Component*> (target)->mouseDown (e.getEventRelativeTo (target));
        tellManager (target, true);
        return;
    }

    // Over no button of the group, this button's own press ends. Coming back over it later presses
    // it again.
    pressedHere = false;
    juce::Button::mouseUp (e);

    if (dragCanBroadcastMouseUp)
        tellManager (this, false);
}

void StylableImageButtonComponent::mouseUp (const juce::MouseEvent& e)
{
    // The release arrives here even if the mouse is over another button, so it is forwarded to
    // that one first. This button is then released too, and the group state is cleared for the
    // next gesture.
    if (auto* target = groupTarget.getComponent())
    {
        if (target != this)
        {
            static_cast<juce::Component*> (target)->mouseUp (e.getEventRelativeTo (target));
            tellManager (target, false);
        }

        groupTarget = nullptr;
        pressedHere = false;
        juce::Button::mouseUp (e);
        tellManager (this, false);
        return;
    }

    pressedHere = false;
    juce::Button::mouseUp (e);
}

//==================================================================================================
// Listeners and messages

void StylableImageButtonComponent::addListener (Listener* listener)
{
    // Adding a listener twice has no effect, so a repeated initialise() does not double the calls
    // to ImageButtonActions.
    listeners.addIfNotAlreadyThere (listener);
}

void StylableImageButtonComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

template <typename Call>
void StylableImageButtonComponent::callListeners (Call call)
{
    // A listener may delete the button: stop as soon as it is gone.
    juce::Component::SafePointer<juce::Component> alive (this);

    // Going backwards, a listener that removes itself does not make the loop skip another. The
    // size check covers a call that removes several.
    for (auto i = listeners.size(); --i >= 0 && alive != nullptr;)
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
}

void StylableImageButtonComponent::handleAsyncUpdate()
{
    callListeners ([this] (Listener& l) { l.buttonValueChanged (this); });
}

void StylableImageButtonComponent::post (int kind, int parameter)
{
    // The kind arrives in handleMessage() as intParameter1 and the parameter as intParameter2.
    vice::MessageListener::postMessage (this, new vice::MessageListener::Message (kind, parameter, 0, nullptr));
}

void StylableImageButtonComponent::requestButtonRepaint()
{
    if (vice::MessageListener::isOffMessageThread())
        post (repaintMessage);
    else
        requestRepaint (this);
}

void StylableImageButtonComponent::handleMessage (const vice::MessageListener::Message& message)
{
    switch (message.intParameter1)
    {
        case controlValueMessage:
            // The number alone does not prove the type, so the cast is checked before the value is
            // read.
            if (auto* valueMessage = dynamic_cast<const ValueMessage*> (&message))
                applyControlValue (valueMessage->value);
            break;
        case repaintMessage: requestRepaint (this); break;
        // A pick from the menu is the user's choice and is therefore announced to listeners and
        // the source.
        case selectMessage: setSelectedId (message.intParameter2, false); break;
        case enablementMessage: enablementChanged(); break;
        default: break;
    }
}

} // namespace maquillage
