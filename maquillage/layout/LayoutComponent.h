#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/DesaturateEffect.h"
#include "maquillage/layout/LayoutComponentDisplayedStyle.h"
#include "maquillage/layout/LayoutComponentStyle.h"

#include <memory>

namespace maquillage
{

class DataSourceBinding;

/** A node of the skin's component tree: hosts at most one widget (child 0), carries the element's
    described style (what the skin asked for) and displayed style (what the layout computed), and
    turns mouse events on itself or its widget into calls on its listeners. Texts, tooltips and
    control values reach the widget through it. Message thread only, unless a member says
    otherwise. */
class LayoutComponent : public juce::Component,
                        public juce::ComponentListener,
                        public vice::MessageListener,
                        private LiveInstanceCount<LayoutComponent>
{
public:
    /** Told about the component's mouse events and changes; every call does nothing unless
        overridden. Message thread only. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        virtual void leftMouseUp (LayoutComponent*) {}
        virtual void leftMouseDown (LayoutComponent*) {}
        virtual void rightMouseUp (LayoutComponent*) {}
        virtual void rightMouseDown (LayoutComponent*) {}
        virtual void middleMouseUp (LayoutComponent*) {}
        virtual void middleMouseDown (LayoutComponent*) {}
        virtual void mouseEntered (LayoutComponent*) {}
        virtual void mouseExited (LayoutComponent*) {}
        virtual void mouseDoubleClicked (LayoutComponent*) {}
        virtual void mouseDragged (LayoutComponent*) {}
        virtual void itemDragEntered (LayoutComponent*) {}
        virtual void itemDragExited (LayoutComponent*) {}
        virtual void styleChanged (LayoutComponent*) {}
        virtual void contentChanged (LayoutComponent*) {}
    };

    /** Hosts the widget (may be null) with a copy of the style; without a style nothing else is
        set up and the owner hosts the widget itself. With ownsChildren the widget and every child
        are deleted with this component. */
    LayoutComponent (juce::Component* widget, const LayoutComponentStyle* style, SkinSource* skinSource, bool ownsChildren);
    ~LayoutComponent() override;

    juce::Component* getHostedComponent() const noexcept { return hostedComponent; }
    void setHostedComponent (juce::Component* widget);

    /** Forgets the widget without deleting it. */
    void detachHostedComponent();

    /** The widget's name when there is a widget, else the component id. */
    juce::String getId() const;

    /** Sets the element id: the component id becomes the text, the name "[" + text + "]", and the
        widget's name the text. */
    void setName (const juce::String& newId) override;

    /** The widget's text when it is a behaviour, else the stored text. */
    juce::String getText() const;

    /** Stores the text and pushes it to the widget. Any thread: from another thread the push is
        posted to the message thread. */
    void setText (const juce::String& newText);

    void setTooltip (const juce::String& newTooltip);
    const juce::String& getTooltip() const noexcept { return tooltip; }

    control::ControlValue getControlValue (const control::ControlAddress& address) const;
    void setControlValue (const control::ControlAddress& address, const control::ControlValue& value);

    /** Applies the values to the id, the class list, the handler texts and every layout child;
        false, and nothing sent, when the values equal the last ones or nothing changed. */
    bool applyTemplateArguments (const juce::StringPairArray& values);
    bool applyTemplateArgument (const juce::String& key, const juce::String& value);

    /** Adds the placeholder keys of this component and its layout children. */
    void getTemplateKeys (juce::StringArray& keys) const;

    /** Own children, then those of the content and native proxies. */
    int getNumLayoutChildren() const;
    juce::Component* getLayoutChild (int index) const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Sets the "cursor" style from the text, applies it, and passes it to the layout children
        whose cursor comes from their parent. */
    void setCursor (const juce::String& cursorText);
    const juce::MouseCursor& getCursor() const noexcept { return cursor; }

    /** Gives the widget the described style again and sends styleChanged. */
    void refreshStyle();

    void applyEffect();
    void clearEffects();
    void reapplyEffect();

    /** Whether component and widget take mouse clicks on themselves; children always may. */
    void setHandlesMouseEvents (bool shouldHandle);

    void notifyAddedToLayout();
    void notifyLaidOut();

    /** Grabs the keyboard focus on the message thread. Any thread. */
    void grabKeyboardFocusAsync();

    /** The listeners, for code that sends its own notifications (such as content changes). */
    void sendStyleChanged();
    void sendContentChanged();

    LayoutComponentStyle describedStyle;
    LayoutComponentDisplayedStyle displayedStyle;
    SkinSource* skinSource = nullptr;
    PlaceholderString id;
    bool isRoot = false;

    /** Set by the layout pass that positioned the component, cleared by one that found it hidden. */
    bool laidOut = false;
    juce::String text;
    juce::String dataSourceUri;
    std::unique_ptr<DataSourceBinding> dataSourceBinding; ///< the widget's attachment to dataSourceUri

    juce::String onResized, onVisibilityChanged;
    PlaceholderString onClick;
    juce::String onDblClick;
    PlaceholderString onLeftMouseUp;
    juce::String onLeftMouseDown;
    PlaceholderString onRightMouseUp;
    juce::String onRightMouseDown, onMouseEnter, onMouseExit, onMouseDrag, onValueChanged, onSubmit, onEscape;
    juce::String isInterestedInDrop, isInterestedInFileDrop;
    PlaceholderString dragDescription;
    juce::String onDropped, onFileDropped, canDrag, onItemDragEnter, onItemDragExit;

    juce::StringArray controlAddresses;
    juce::String clickAddressOut, dblClickAddressOut, leftMouseUpAddressOut, rightMouseUpAddressOut;
    juce::String leftMouseDownAddressOut, rightMouseDownAddressOut;
    juce::String mouseEnterAddressOut, mouseExitAddressOut, mouseDragAddressOut;
    juce::StringArray valueChangedAddressesOut;
    juce::String itemDragEnterAddressOut, itemDragExitAddressOut;
    juce::String switchId, switchCaseId;
    bool learnable = true;
    juce::String mappingHint;

    // juce::Component
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void childrenChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override {}
    void resized() override;
    void moved() override;
    void userTriedToCloseWindow() override;

    // juce::ComponentListener
    void componentBeingDeleted (juce::Component&) override;

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

    /** The kinds of messages this component takes from other threads. */
    enum MessageKind
    {
        grabFocusMessage = 0,
        pushTextMessage = 2
    };

protected:
    /** The widget's behaviour, or null. */
    ComponentAdditionalBehaviour* getBehaviour() const { return ComponentAdditionalBehaviour::of (hostedComponent); }

private:
    using Notify = void (Listener::*) (LayoutComponent*);

    void callListeners (Notify notify);
    void pushText();
    void applyCursor();
    void passCursorToChildren();
    void applyOpacity();
    void fillWithWidget();
    bool applyTemplateArgumentsToChildren (const juce::StringPairArray& values);

    juce::Array<Listener*> listeners;
    juce::String tooltip;
    juce::StringPairArray templateArguments { true };
    bool ownsChildren;

    std::unique_ptr<juce::GlowEffect> glowEffect;
    std::unique_ptr<juce::DropShadowEffect> dropShadowEffect;
    std::unique_ptr<DesaturateEffect> desaturateEffect;

    juce::MouseCursor cursor;
    juce::Component* hostedComponent = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutComponent)
};

} // namespace maquillage
