#pragma once

#include "base/vice/MessageListener.h"
#include "maquillage/layout/ComponentAdditionalBehaviour.h"
#include "maquillage/layout/DesaturateEffect.h"
#include "maquillage/layout/LayoutComponentDisplayedStyle.h"
#include "maquillage/layout/LayoutComponentStyle.h"

#include <memory>

namespace maquillage
{

class BackgroundPainter;
class BorderPainter;
class DataSourceBinding;

/** A node of the skin's component tree: hosts at most one widget (child 0), carries the element's
    described style (what the skin asked for) and displayed style (what the layout computed), and
    turns mouse events on itself or its widget into calls on its listeners. Texts, tooltips and
    control values reach the widget through it. Message thread only, unless a member says
    otherwise. */
class LayoutComponent : public juce::Component,
                        public juce::ComponentListener,
                        public juce::DragAndDropTarget,
                        public juce::FileDragAndDropTarget,
                        public juce::FocusChangeListener,
                        public vice::MessageListener,
                        private juce::Timer,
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

    /** The values last applied. The handlers (onClick, onLeftMouseUp, onRightMouseUp) keep their
        placeholders; whoever runs them passes these values as arguments. */
    const juce::StringPairArray& getTemplateArguments() const noexcept { return templateArguments; }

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

    //============================================================================================
    // Style setters, callable from any thread: elsewhere the value is copied into a message and
    // stored, and applied, later on the message thread (in posting order). Messages for a
    // component that died meanwhile are dropped.

    void setBackgroundImage (LayoutString value);
    void setDesktopFlags (LayoutInt value);
    void setMarginTop (LayoutInt value);
    void setMarginBottom (LayoutInt value);
    void setMarginLeft (LayoutInt value);
    void setMarginRight (LayoutInt value);
    void setPaddingTop (LayoutInt value);
    void setPaddingBottom (LayoutInt value);
    void setPaddingLeft (LayoutInt value);
    void setPaddingRight (LayoutInt value);

    /** With resizeNow (or outside a layout parent) the bounds change at once and the children are
        laid out again, animated; otherwise the parent lays the component out again. */
    void setWidth (LayoutPosition value, bool resizeNow);
    void setHeight (LayoutPosition value, bool resizeNow);
    void setMaxWidth (LayoutPosition value);
    void setMinWidth (LayoutPosition value);
    void setMaxHeight (LayoutPosition value);
    void setMinHeight (LayoutPosition value);

    /** The parent lays the component out again, animated when animate. */
    void setX (LayoutPosition value, bool animate);
    void setY (LayoutPosition value, bool animate);
    void setMaxX (LayoutPosition value);
    void setMinX (LayoutPosition value);
    void setMaxY (LayoutPosition value);
    void setMinY (LayoutPosition value);

    void setBorderColour (LayoutColor value);
    void setBorderColourOver (LayoutColor value);
    void setBackgroundColour (LayoutColor value);
    void setBackgroundColourActive (LayoutColor value);
    void setBackgroundOverlayColour (LayoutColor value);
    void setBackgroundOverlayColourActive (LayoutColor value);

    //============================================================================================
    // Desktop windows

    /** Desktop modes: 0 a child of its parent, 1 a window of its own at its windowed bounds,
        2 full screen on the monitor of its centre, 3 full screen on a monitor other than the main
        window's (refused without one), 4 as 3 but on a single monitor behind the main window,
        which keeps the keyboard; any other full screen on the monitor of the point (0, 0).
        Nothing when the mode is already in force, unless forced. Any thread: elsewhere posted. */
    void setOnDesktop (int mode, bool force);

    /** The described mode again, forced: after the window flags changed. */
    void reapplyDesktopMode();

    /** The displayed bounds and desktop mode as an XML document, for the skin's saved state; empty
        when the component has no height. */
    juce::String getPersistentState();

    /** Reads back a saved state into the described bounds and mode; nothing for null, or for a
        state without a width or height. */
    void setPersistentState (const juce::XmlElement* state);

    /** The displayed bounds from the window's windowed bounds, for a component on the desktop. */
    void updateDisplayedDesktopBounds();

    /** The displayed x, y, width and height, stamped with the layout pass. */
    void setDisplayedBounds (juce::Rectangle<int> bounds, int stamp);

    /** The window's bounds before it went full screen: x, y, width and height, blank-separated. */
    juce::String windowedBoundsText;

    /** The window flags used when the style gives none: a task-bar entry, a title bar and a
        close button. */
    static constexpr int defaultDesktopFlags = 137;

    // juce::FocusChangeListener
    void globalFocusChanged (juce::Component* focused) override;

    //============================================================================================
    // Scrolling, with "overflow": the children live in a content proxy inside a viewport

    /** Scrolls to the position over durationMs (at once for 0), then runs the script; nothing
        without a viewport or when already there. */
    void scrollToX (int position, int durationMs, const juce::String& endScript);
    void scrollToY (int position, int durationMs, const juce::String& endScript);
    int getScrollX() const;
    int getScrollY() const;

    /** Scrolls to the position last scrolled to, relative to the content's size. */
    void restoreRelativeScrollPosition();

    /** The union of the displayed bounds of the layout children that have a size. With
        narrowFullWidth (and "overflow-visible"), children 100% wide count without the vertical
        scroll bar; narrowFullHeight likewise for heights. */
    juce::Rectangle<int> getChildrenBounds (bool narrowFullWidth, bool narrowFullHeight) const;

    juce::Viewport* getViewport() const noexcept { return viewport.get(); }
    LayoutComponent* getContentProxy() const noexcept { return contentProxy; }

    /** The time between two steps of an animated scroll. */
    static constexpr int scrollTickMs = 60;

    //============================================================================================
    // Drag and drop: the element's handlers decide and are told, through the script runner

    class DropForwarder;
    class Window;
    class NativeProxyComponent;

    /** Whether an item entering is refused: the "canDrag" handler answered "false". */
    virtual bool itemDragEnterForbidden (const SourceDetails& details);

    bool isDragOver() const noexcept { return dragOver; }
    Window* getDragOverlayWindow() const noexcept { return dragOverlayWindow.get(); }

    /** Make the painters when missing; the drop highlight painters are sized to the component. */
    void ensureDragImagePainter();
    void ensureDropHighlightPainters();
    bool hasDragImagePainter() const noexcept { return dragImagePainter != nullptr; }
    BackgroundPainter* getDropHighlightPainter() const noexcept { return dropHighlightPainter.get(); }

    /** Hand the style's colours and pictures to the painters that exist. */
    void loadDragImagePainter (const LayoutComponentStyle& style, SkinSource* source);
    void loadDropHighlightPainters (const LayoutComponentStyle& style, SkinSource* source);

    /** What a drag started here shows: the drag image painter at the component's size (at most
        maxDragImageSide a side) once it has loaded a style; else a null image, for which the
        container takes a snapshot of the component. */
    juce::Image createDragImage();
    static constexpr int maxDragImageSide = 4096;

    /** Carries the children over a native widget, made with a widget that needs one; else null. */
    NativeProxyComponent* getNativeProxy() const noexcept { return nativeProxy.get(); }

    /** The nearest enclosing layout component: for a child carried by a native proxy, its owner. */
    LayoutComponent* getLayoutParent() const;

    // juce::DragAndDropTarget
    bool isInterestedInDragSource (const SourceDetails& details) override;
    void itemDragEnter (const SourceDetails& details) override;
    void itemDragExit (const SourceDetails& details) override;
    void itemDropped (const SourceDetails& details) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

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
    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void childBoundsChanged (juce::Component* child) override;
    void userTriedToCloseWindow() override;

    // juce::ComponentListener
    void componentBeingDeleted (juce::Component&) override;

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

    /** The kinds of messages this component takes from other threads. */
    enum MessageKind
    {
        grabFocusMessage = 0,
        desktopModeMessage = 1,
        pushTextMessage = 2,
        firstSetterMessage = 3,
        lastSetterMessage = 30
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

    /** Stores the value in the described style and runs then, on the message thread. */
    template <typename Property, typename Then>
    void setStyleProperty (int kind, Property LayoutComponentStyle::*member, const Property& value, Then then);

    template <typename Property>
    void setAndRelayout (int kind, Property LayoutComponentStyle::*member, const Property& value, bool animate);
    void setSizeProperty (int kind, LayoutPosition LayoutComponentStyle::*member, const LayoutPosition& value, bool resizeNow);
    void setColour (int kind, LayoutColor LayoutComponentStyle::*member, const LayoutColor& value,
                    void (ComponentAdditionalBehaviour::*tellWidget) (juce::String));
    void relayoutFromParent (bool animate);

    int getDesktopFlags() const;
    void restoreWindowedBounds();
    void leaveFullScreen();
    void goFullScreen (int mode, int previous);
    void fillMonitorAt (juce::Point<int> point, int previous, bool singleScreen);
    void stopWatchingFocus();
    bool focusListenerRegistered = false;

    juce::Array<Listener*> listeners;
    juce::String tooltip;
    juce::StringPairArray templateArguments { true };
    bool ownsChildren;

    std::unique_ptr<juce::GlowEffect> glowEffect;
    std::unique_ptr<juce::DropShadowEffect> dropShadowEffect;
    std::unique_ptr<DesaturateEffect> desaturateEffect;

    juce::MouseCursor cursor;
    juce::Component* hostedComponent = nullptr;

    /** One axis of an animated scroll: -1 when none runs. */
    struct ScrollAnimation
    {
        int start = -1;
        int target = -1;
        juce::String endScript;
    };

    void makeViewport();
    void moveChildrenIntoProxy();
    void decideScrollBars();
    void scrollTo (bool horizontal, int position, int durationMs, const juce::String& endScript);
    void setViewPosition (bool horizontal, int position);
    void timerCallback() override;

    juce::String callHandler (const juce::String& handler, const juce::var& argument, const char* label, bool synchronous);
    void showDragOverlayWindow();
    void dropDragOverlayWindow();
    void setDragOver (bool isOver);

    void sizeDropHighlightPainters();
    void makeNativeProxy();
    void moveChildrenIntoNativeProxy();

    // The painters are declared first: the overlay window, which paints with one, goes before them.
    bool dragOver = false;
    std::unique_ptr<BackgroundPainter> dropHighlightPainter, dragImagePainter;
    std::unique_ptr<BorderPainter> dropHighlightBorderPainter;
    bool dragImagePainterLoaded = false;
    std::unique_ptr<Window> dragOverlayWindow;
    std::unique_ptr<NativeProxyComponent> nativeProxy;

    std::unique_ptr<juce::Viewport> viewport;
    LayoutComponent* contentProxy = nullptr;
    bool showScrollBars = true;
    float relativeScrollX = 0.0f, relativeScrollY = 0.0f;
    ScrollAnimation scrollX, scrollY;
    juce::uint32 scrollLastTick = 0;
    int scrollDurationMs = 0;
    double scrollElapsedMs = 0.0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LayoutComponent)
};

} // namespace maquillage
