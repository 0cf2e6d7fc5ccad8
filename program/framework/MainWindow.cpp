/*
 * Builds the main window from the product's options and hooks, then keeps its geometry and the
 * stored settings in step in both directions. The constructor applies the stored bounds; after
 * start-up, resized() and moved() write the window's state to the settings, and settingChanged()
 * applies changed values to the window. Stored positions and sizes describe the native frame,
 * while JUCE's bounds describe the area inside it, so contentBoundsFor() and getFramePosition()
 * convert between the two. The round trip for position and size ends because settingChanged()
 * moves or resizes only when the result differs.
 */
#include "program/framework/MainWindow.h"

#include "control/ControlCenter.h"
#include "mapping/control/KeyboardControllerMapping.h"
#include "program/framework/ProgramSettingsProvider.h"
#include "services/google_analytics/TrackerBase.h"
#include "services/settings/IntPairPropertyValue.h"
#include "services/settings/SettingsFile.h"

namespace program
{

namespace main_window
{
    // Gives (0, 0) when the setting holds no pair of integers; callers cannot tell that from a
    // stored pair of zeros.
    juce::Point<int> readIntPair (settings::SettingsManager& manager, int id)
    {
        const auto value = manager.copyValue (id);

        if (const auto* pair = dynamic_cast<const settings::IntPairPropertyValue*> (value.getCustom()))
            return { pair->getFirst(), pair->getSecond() };

        return {};
    }

    /** The menu bar sits on the program's own screen: it takes the window's colour instead of the
        toolkit's light grey. Its menus keep the look's colours. */
    void colourMenuBar (juce::Component& bar, juce::Colour background)
    {
        bar.setColour (juce::PopupMenu::backgroundColourId, background);
        bar.setColour (juce::PopupMenu::textColourId, background.contrasting (0.75f));
        bar.setColour (juce::PopupMenu::highlightedBackgroundColourId, background.contrasting (0.25f));
        bar.setColour (juce::PopupMenu::highlightedTextColourId, background.contrasting (0.95f));
    }

    // The first display whose work area holds the point. 0 is also the answer when none does, for
    // example with the point on a desktop panel, so it does not prove that the point is on the
    // first display.
    int findDisplayIndex (juce::Point<int> point)
    {
        const auto& displays = juce::Desktop::getInstance().getDisplays().displays;

        for (int i = 0; i < displays.size(); ++i)
            if (displays.getReference (i).userArea.contains (point))
                return i;

        return 0;
    }

    // 1.0 when JUCE reports no display for the point.
    double scaleAt (juce::Point<int> point)
    {
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (point);
        return display != nullptr ? display->scale : 1.0;
    }
} // namespace main_window

Program::MainWindowApplication::Window::Window (Program& owner)
    : vice::Window (owner.getWindowTitle(), owner.getWindowOptions().backgroundColour, juce::DocumentWindow::allButtons, true),
      program (owner), windowOptions (owner.getWindowOptions())
{
    setVisible (false);
    setResizeLimits (windowOptions.minimumWidth, windowOptions.minimumHeight, windowOptions.maximumWidth,
                     windowOptions.maximumHeight);
    setUsingNativeTitleBar (windowOptions.usesNativeTitleBar);

    menuBarModel = program.createMenuBar();

    if (menuBarModel != nullptr)
    {
        setMenuBar (menuBarModel.get());

        if (auto* bar = getMenuBarComponent())
            main_window::colourMenuBar (*bar, windowOptions.backgroundColour);
    }

    if (auto extra = program.createWindowExtraComponent())
        setTitleBarComponent (std::move (extra), 209, 0);

    auto content = program.createMainComponent (*this);

    // Without content the window stays an empty shell: no key listeners, no stored bounds and no
    // settings listener. The flag listening stays false, so the destructor has nothing to
    // unregister.
    if (content == nullptr)
        return;

    // The first of two hooks: here the component exists but has no window yet, while
    // contentComponentReady() runs once it sits in the window.
    program.mainComponentCreated();
    setLookAndFeel (&content->getLookAndFeel());
    // The window now owns the content and deletes it. The false keeps it from resizing itself to
    // fit the content, as its size comes from the stored bounds.
    setContentOwned (content.release(), false);

    if (! program.skipsContentReadyHook())
        program.contentComponentReady();

    setTitleBarTextCentred (windowOptions.titleBarTextCentred);
    setResizable (windowOptions.resizable, false);
    // The limits have to stand before applyStoredBounds(), which clamps the stored size to them.
    setResizeLimits (windowOptions.minimumWidth, windowOptions.minimumHeight, windowOptions.maximumWidth,
                     windowOptions.maximumHeight);

    addKeyListeners();
    applyStoredBounds();
    rememberDisplay();

    // Registered last, so no setting change reaches a window that is still being put together.
    program.getSettings()->addListener (this);
    listening = true;
}

Program::MainWindowApplication::Window::~Window()
{
    // Only a window that got its content has registered itself.
    if (listening && program.getSettings() != nullptr)
        program.getSettings()->removeListener (this);

    // The menu bar refers to menuBarModel, a member that dies before the base class does, so the
    // bar is detached while its model still exists.
    setMenuBar (nullptr);
    // The look was borrowed from the content in the constructor; the window gives it up before its
    // base class is taken down.
    setLookAndFeel (nullptr);
}

void Program::MainWindowApplication::Window::addKeyListeners()
{
    if (auto* centre = program.getControlCenter())
    {
        // The keyboard controller's mapping (kind 0) hears the window's keys when it can.
        const auto mapping = centre->getControllerMapping (0, 0);

        // JUCE keeps a plain pointer to a key listener, so the mapping has to outlive the window.
        // MainWindowApplication::shutdown() therefore closes the window before the control centre
        // goes.
        if (auto* keys = dynamic_cast<juce::KeyListener*> (mapping.get()))
            addKeyListener (keys);

        // This cast is separate from the one above: hearing keys takes any key listener, but
        // releasing held keys needs the event pool of the keyboard mapping itself.
        if (auto* keyboard = dynamic_cast<control::KeyboardControllerMapping*> (mapping.get()))
            keyboardFocus = std::make_unique<KeyboardFocusWatch> (*this, keyboard->getEventPool());

        if (auto* keys = program.getKeyListener())
            addKeyListener (keys);
    }
}

// Empty borders stand both for a window without a frame and for a frame whose size is not known
// yet. Code that must tell the two apart, such as applyStoredBounds(), asks the peer itself.
juce::BorderSize<int> Program::MainWindowApplication::Window::getNativeFrame() const
{
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;

    return {};
}

// The limits apply to the outer size, before the borders come off. With borders of 1 left, right
// and bottom and 30 on top, position (100, 50) and outer size 800 x 600 within the limits give
// content at (101, 80) of 798 x 569.
juce::Rectangle<int> Program::MainWindowApplication::Window::contentBoundsFor (juce::Point<int> framePosition,
                                                                              juce::Point<int> outerSize) const
{
    // JUCE's getter is not const; the cast is used for reading alone. The constrainer is there
    // because the constructor calls setResizeLimits() before any bounds are computed.
    const auto* limits = const_cast<Window*> (this)->getConstrainer();
    const auto frame = getNativeFrame();

    const int width = juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), outerSize.x);
    const int height = juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), outerSize.y);
    return { framePosition.x + frame.getLeft(), framePosition.y + frame.getTop(), width - frame.getLeftAndRight(), height - frame.getTopAndBottom() };
}

juce::Point<int> Program::MainWindowApplication::Window::getFramePosition() const
{
    const auto frame = getNativeFrame();
    return { getX() - frame.getLeft(), getY() - frame.getTop() };
}

void Program::MainWindowApplication::Window::fitStoredBoundsToFrame()
{
    if (! boundsAwaitingFrame || ! getPeer() || ! getPeer()->getFrameSizeIfPresent())
        return;

    // A window still at the stored position has not heard yet of the move that put it inside its
    // frame there; one moved since keeps its frame where it is.
    const auto stored = *boundsAwaitingFrame;
    // Cleared before setBounds(), because that call leads through moved() and resized() back into
    // this method, which must then find nothing left to do.
    boundsAwaitingFrame.reset();
    // A maximised or full-screen window takes its bounds from that state, so the pending ones are
    // dropped.
    if (isFullScreen() || fullScreen.isFullScreen())
        return;
    const auto framePosition = getPosition() == stored.getPosition() ? stored.getPosition() : getFramePosition();
    setBounds (contentBoundsFor (framePosition, { stored.getWidth(), stored.getHeight() }));
}

void Program::MainWindowApplication::Window::applyStoredBounds()
{
    auto& settings = *program.getSettings();
    const bool maximised = settings.copyValue (ProgramSettingsProvider::mainWindowMaximized).getBool();
    const bool kiosk = settings.copyValue (ProgramSettingsProvider::mainWindowKioskMode).getBool();
    const auto position = main_window::readIntPair (settings, ProgramSettingsProvider::mainWindowPosition);
    const auto size = main_window::readIntPair (settings, ProgramSettingsProvider::mainWindowSize);

    setBounds (contentBoundsFor (position, size));

    // A window manager that has not framed the window yet places the frame at the stored position
    // all the same; the stored outer size is met once the frame's borders are known.
    if (getPeer() == nullptr || ! getPeer()->getFrameSizeIfPresent())
        boundsAwaitingFrame = juce::Rectangle<int> (position.x, position.y, size.x, size.y);

    // The normal bounds are set before maximising, so that JUCE has them to return to when the
    // window is restored.
    if (maximised)
        setFullScreen (true);

    // When the helper refuses full screen, the stored flag is cleared, so the settings do not
    // claim a state the window is not in.
    if (kiosk && ! fullScreen.setFullScreen (true))
        setSetting (ProgramSettingsProvider::mainWindowKioskMode, settings::PropertyValue (false));
}

// The display index follows the mouse while the scale is taken at the window's centre. moved()
// uses the same two sources, so its comparisons hold.
void Program::MainWindowApplication::Window::rememberDisplay()
{
    currentDisplayIndex = main_window::findDisplayIndex (juce::Desktop::getMousePosition());
    currentDisplayScale = main_window::scaleAt (getScreenBounds().getCentre());
}

// Also false when no JUCE application object exists. Without this test the bounds set during
// start-up, perhaps before the frame is known, would overwrite the stored ones.
bool Program::MainWindowApplication::Window::isStoringChanges()
{
    auto* application = juce::JUCEApplicationBase::getInstance();
    return application != nullptr && ! application->isInitialising();
}

void Program::MainWindowApplication::Window::setSetting (int id, const settings::PropertyValue& value)
{
    if (auto* settings = program.getSettings())
        settings->setValue (id, value);
}

void Program::MainWindowApplication::Window::resized()
{
    vice::Window::resized();

    // A window without content is being built, being closed or empty, and its size is not worth
    // keeping.
    if (! isStoringChanges() || getContentComponent() == nullptr)
        return;

    // This may set new bounds and so re-enter resized(); the code below reads the size afterwards
    // and stores the corrected one.
    fitStoredBoundsToFrame();

    const bool inFullScreen = fullScreen.isFullScreen();

    if (! inFullScreen)
    {
        // A normal window stores its outer size, a maximised one only the flag, so the normal size
        // survives for later. In full screen neither is written.
        if (getWidth() > 0 && getHeight() > 0 && ! isFullScreen())
        {
            const auto frame = getNativeFrame();
            // The inverse of contentBoundsFor(): content 798 wide with borders of 1 on each side
            // is stored as 800. On a resizable window settingChanged() also clears the maximised
            // flag for this id.
            setSetting (ProgramSettingsProvider::mainWindowSize,
                        settings::PropertyValue (settings::IntPairPropertyValue (getWidth() + frame.getLeftAndRight(),
                                                                                 getHeight() + frame.getTopAndBottom())));
        }
        else if (isFullScreen())
        {
            setSetting (ProgramSettingsProvider::mainWindowMaximized, settings::PropertyValue (true));
        }
    }

    setSetting (ProgramSettingsProvider::mainWindowKioskMode, settings::PropertyValue (inFullScreen));
    google_analytics::TrackerBase::getInstance().setViewport (juce::String (getWidth()) + "x" + juce::String (getHeight()));
}

void Program::MainWindowApplication::Window::moved()
{
    vice::Window::moved();

    if (! isStoringChanges() || getContentComponent() == nullptr)
        return;

    fitStoredBoundsToFrame();

    // The position of the frame, as the size is the frame's: a window manager places the frame
    // where the window is asked to be, so a stored position of the content crept down by the
    // title bar at every start.
    if (! fullScreen.isFullScreen())
    {
        const auto position = getFramePosition();
        setSetting (ProgramSettingsProvider::mainWindowPosition, settings::PropertyValue (settings::IntPairPropertyValue (position.x, position.y)));
    }

    // The scale is looked up only after the mouse has reached another display, not on each step of
    // a drag.
    const int displayIndex = main_window::findDisplayIndex (juce::Desktop::getMousePosition());

    if (displayIndex == currentDisplayIndex)
        return;

    currentDisplayIndex = displayIndex;
    const double scale = main_window::scaleAt (getScreenBounds().getCentre());

    // Going between displays of equal scale updates the index but does not call the hook.
    if (! juce::approximatelyEqual (scale, currentDisplayScale))
    {
        currentDisplayScale = scale;
        program.displayScaleChanged (scale);
    }
}

// This only asks to quit. The window stays until the application's shutdown() destroys it.
void Program::MainWindowApplication::Window::closeButtonPressed()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        application->systemRequestedQuit();
}

void Program::MainWindowApplication::Window::settingChanged (settings::SettingsManager* manager, int id)
{
    const bool inFullScreen = fullScreen.isFullScreen();

    switch (id)
    {
        case ProgramSettingsProvider::mainWindowPosition:
            // The stored position is the frame's: the window's own lies inside the frame. A move
            // to where the window already is stores nothing again.
            if (! inFullScreen && ! isFullScreen())
            {
                const auto frame = getNativeFrame();
                const auto position = main_window::readIntPair (*manager, id) + juce::Point<int> (frame.getLeft(), frame.getTop());
                if (position != getPosition())
                    setTopLeftPosition (position);
                setSetting (ProgramSettingsProvider::mainWindowMaximized, settings::PropertyValue (false));
            }
            break;

        case ProgramSettingsProvider::mainWindowSize:
        {
            // A maximised window keeps its size. One in full screen goes on, because the size it
            // will return to can still change.
            if (! windowOptions.resizable || (isFullScreen() && ! inFullScreen))
                return;

            const auto size = main_window::readIntPair (*manager, id);

            if (inFullScreen)
            {
                const auto position = main_window::readIntPair (*manager, ProgramSettingsProvider::mainWindowPosition);
                // In full screen the window itself is left alone and only the state to return to
                // is replaced, written as x, y, width and height: position (100, 50) and size
                // (800, 600) become "100 50 800 600".
                fullScreen.setSavedWindowState (juce::String (position.x) + " " + juce::String (position.y) + " "
                                                + juce::String (size.x) + " " + juce::String (size.y));
                return;
            }

            // The frame's corner stays where it is; the new outer size is limited and reduced by
            // the borders before it is compared.
            const auto bounds = contentBoundsFor (getFramePosition(), size);

            if (bounds.getWidth() != getWidth() || bounds.getHeight() != getHeight())
                setSize (bounds.getWidth(), bounds.getHeight());

            setSetting (ProgramSettingsProvider::mainWindowMaximized, settings::PropertyValue (false));
            break;
        }

        case ProgramSettingsProvider::mainWindowMaximized:
            // Full screen takes precedence over the maximised flag, and a window of fixed size
            // ignores it.
            if (windowOptions.resizable && ! inFullScreen)
                setFullScreen (manager->copyValue (id).getBool());
            break;

        default:
            break;
    }

    // Reached for ids without a case too, but not after the early returns of the size case.
    if (program.shouldSaveSettingsAt (id))
        program.saveSettings();
}

} // namespace program
