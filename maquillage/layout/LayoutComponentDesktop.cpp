#include "maquillage/layout/DesktopMonitors.h"
#include "maquillage/layout/LayoutComponent.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/StyleNumbers.h"
#include "platform/x11/X11FullScreen.h"

namespace maquillage
{

namespace LayoutComponentDesktopHelpers
{

/** The component whose content is the skin: the main window's content. */
juce::Component* findMainComponent()
{
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    return manager != nullptr ? manager->getMainWindow() : nullptr;
}

juce::Component* findMainWindow()
{
    auto* main = findMainComponent();
    return main != nullptr ? main->getTopLevelComponent() : nullptr;
}

void showMainWindowIfHidden()
{
    if (auto* window = findMainWindow(); window != nullptr && ! window->isVisible())
        window->setVisible (true);
}

void setFullScreenState (juce::Component& window, bool fullScreen)
{
    if (auto* peer = window.getPeer())
        platform::setX11FullScreenState ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), fullScreen);
}

const char* const xKey = "displayedStyle.xPosition";
const char* const yKey = "displayedStyle.yPosition";
const char* const heightKey = "displayedStyle.height";
const char* const widthKey = "displayedStyle.width";
const char* const modeKey = "describedStyle.isOnDesktop";

} // namespace LayoutComponentDesktopHelpers

void LayoutComponent::setOnDesktop (int mode, bool force)
{
    if (! juce::MessageManager::existsAndIsCurrentThread())
    {
        postMessage (this, new vice::MessageListener::Message (desktopModeMessage, mode, force ? 1 : 0, nullptr));
        return;
    }

    const auto previous = describedStyle.isOnDesktop.getValue();

    if (previous == mode && ! force)
        return;

    describedStyle.isOnDesktop.setValue (mode);
    displayedStyle.isOnDesktop.setValue (mode);

    if (mode == 0)
    {
        if (isOnDesktop())
            removeFromDesktop();

        if (getPeer() != nullptr)
            LayoutComponentDesktopHelpers::showMainWindowIfHidden();
    }
    else if (force || ! isOnDesktop())
    {
        // A full-screen window stays on top. Asked for before the window exists, the toolkit makes
        // it so; asked for later, it replaces the window, and the native windows inside with it.
        if (mode >= 2 && ! isOnDesktop())
            setAlwaysOnTop (true);

        // The toolkit makes a new window only when the flags differ from the current one's.
        addToDesktop (getDesktopFlags());
    }

    stopWatchingFocus();

    if (mode <= 1)
        leaveFullScreen();
    else
        goFullScreen (mode, previous);
}

void LayoutComponent::reapplyDesktopMode()
{
    setOnDesktop (describedStyle.isOnDesktop.getValue(), true);
}

int LayoutComponent::getDesktopFlags() const
{
    return describedStyle.desktopFlags.isSet() ? describedStyle.desktopFlags.getValue() : defaultDesktopFlags;
}

void LayoutComponent::restoreWindowedBounds()
{
    if (getPeer() == nullptr)
        return;

    auto* window = getTopLevelComponent();
    LayoutComponentDesktopHelpers::setFullScreenState (*window, false);

    // Nothing saved yet (a window that never went full screen) keeps the bounds it has.
    if (const auto windowed = parseWindowedBounds (windowedBoundsText); ! windowed.isEmpty())
        window->setBounds (windowed);
}

void LayoutComponent::leaveFullScreen()
{
    setAlwaysOnTop (false);

    // The layout places a window by its style, which a full-screen pass set to the whole monitor;
    // the style goes first, since moving the window runs a pass.
    if (const auto windowed = parseWindowedBounds (windowedBoundsText); ! windowed.isEmpty() && getPeer() != nullptr)
    {
        describedStyle.x = juce::String (windowed.getX());
        describedStyle.y = juce::String (windowed.getY());
        describedStyle.width = juce::String (windowed.getWidth());
        describedStyle.height = juce::String (windowed.getHeight());
    }

    restoreWindowedBounds();

    LayoutComponentDesktopHelpers::showMainWindowIfHidden();
}

void LayoutComponent::goFullScreen (int mode, int previous)
{
    using namespace LayoutComponentDesktopHelpers;

    if (mode == 2)
    {
        fillMonitorAt (getScreenBounds().getCentre(), previous, false);
        return;
    }

    if (mode != 3 && mode != 4)
    {
        fillMonitorAt ({}, previous, false);
        return;
    }

    auto* main = findMainComponent();

    if (getPeer() == nullptr || main == nullptr)
        return;

    const auto mainCentre = main->getScreenBounds().getCentre();
    const auto areas = getMonitorAreas();
    const auto others = findMonitorsWithout (areas, mainCentre);

    if (others.isEmpty())
    {
        if (mode == 3)
            setOnDesktop (previous, false);
        else
            fillMonitorAt ({ main->getWidth() / 2, main->getHeight() / 2 }, previous, true);

        return;
    }

    if (areas.size() < 3)
    {
        fillMonitorAt (areas[others.getFirst() - 1].getCentre(), previous, false);
        return;
    }

    juce::PopupMenu menu;
    menu.addSectionHeader ("Available Screens");

    for (const auto number : others)
        menu.addItem (number, TRANS ("Screen") + " " + juce::String (number));

    juce::Component::SafePointer<LayoutComponent> self (this);
    menu.showMenuAsync ({}, [self, areas, mode, previous] (int chosen)
    {
        // The mode may have been changed again while the menu was open: the newer call wins.
        if (self == nullptr || self->describedStyle.isOnDesktop.getValue() != mode)
            return;

        if (chosen < 1 || chosen > areas.size())
            self->setOnDesktop (previous, false);
        else
            self->fillMonitorAt (areas[chosen - 1].getCentre(), previous, false);
    });
}

void LayoutComponent::fillMonitorAt (juce::Point<int> point, int previous, bool singleScreen)
{
    using namespace LayoutComponentDesktopHelpers;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (point);

    if (display == nullptr)
        return;

    const auto area = display->totalArea;

    // Only a window that is not full screen yet has windowed bounds worth keeping.
    if (getPeer() != nullptr && previous < 2)
        windowedBoundsText = printWindowedBounds (getTopLevelComponent()->getBounds());

    setBounds (area);

    // The style follows, as the layout keeps a window's place: a window put full screen while
    // hidden is shown there, not at the bounds its style gave it before.
    describedStyle.x = juce::String (area.getX());
    describedStyle.y = juce::String (area.getY());
    describedStyle.width = juce::String (area.getWidth());
    describedStyle.height = juce::String (area.getHeight());

    const auto now = (int) juce::Time::getMillisecondCounter();
    setDisplayedBounds (area, now);

    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->updateLayout (this, false, false, false, now);

    // The toolkit may make a new window to change always-on-top: the state goes to the one that stays.
    setAlwaysOnTop (true);
    setFullScreenState (*getTopLevelComponent(), true);
    toFront (false);

    if (! singleScreen)
        return;

    // On the only monitor, behind the main window: the performer keeps typing into the main window.
    toFront (true);

    if (auto* mainWindow = findMainWindow())
        mainWindow->grabKeyboardFocus();

    juce::Desktop::getInstance().addFocusChangeListener (this);
    focusListenerRegistered = true;
}

void LayoutComponent::stopWatchingFocus()
{
    if (! focusListenerRegistered)
        return;

    juce::Desktop::getInstance().removeFocusChangeListener (this);
    focusListenerRegistered = false;
}

void LayoutComponent::globalFocusChanged (juce::Component* focused)
{
    if (describedStyle.isOnDesktop.getValue() != 4 || getPeer() == nullptr || focused == nullptr)
        return;

    if (auto* mainWindow = LayoutComponentDesktopHelpers::findMainWindow();
        mainWindow != nullptr && focused->getTopLevelComponent() != mainWindow)
        mainWindow->grabKeyboardFocus();
}

//==============================================================================================
// Persistent state

void LayoutComponent::setDisplayedBounds (juce::Rectangle<int> bounds, int stamp)
{
    const std::pair<LayoutPosition*, int> values[] = { { &displayedStyle.x, bounds.getX() },
                                                       { &displayedStyle.y, bounds.getY() },
                                                       { &displayedStyle.width, bounds.getWidth() },
                                                       { &displayedStyle.height, bounds.getHeight() } };

    for (const auto& [position, value] : values)
    {
        position->setValue (value);
        position->setStamp (stamp);
    }
}

void LayoutComponent::updateDisplayedDesktopBounds()
{
    const auto& mode = describedStyle.isOnDesktop;

    if (! mode.isSet() || mode.getValue() <= 0)
        return;

    juce::Rectangle<int> bounds;

    if (mode.getValue() >= 2)
        bounds = parseWindowedBounds (windowedBoundsText);
    else if (auto* peer = getPeer())
        bounds = peer->isFullScreen() ? peer->getNonFullScreenBounds() : getTopLevelComponent()->getBounds();

    setDisplayedBounds (bounds, (int) juce::Time::getMillisecondCounter());
}

juce::String LayoutComponent::getPersistentState()
{
    using namespace LayoutComponentDesktopHelpers;

    updateDisplayedDesktopBounds();

    if (displayedStyle.height.getValue() <= 0)
        return {};

    juce::PropertySet properties;
    properties.setValue (xKey, displayedStyle.x.getValue());
    properties.setValue (yKey, displayedStyle.y.getValue());
    properties.setValue (heightKey, displayedStyle.height.getValue());
    properties.setValue (widthKey, displayedStyle.width.getValue());
    properties.setValue (modeKey, describedStyle.isOnDesktop.getValue());

    // An id is the skin's text: one that is no XML name would make a document that does not read back.
    const auto tag = juce::XmlElement::isValidXmlName (getId()) ? getId() : juce::String ("component");
    return properties.createXml (tag)->toString();
}

void LayoutComponent::setPersistentState (const juce::XmlElement* state)
{
    using namespace LayoutComponentDesktopHelpers;

    if (state == nullptr)
        return;

    juce::PropertySet properties;
    properties.restoreFromXml (*state);

    // Saved states come from a settings file: numbers are read without overflowing.
    const auto read = [&properties] (const char* key) { return readStyleSize (properties.getValue (key)); };
    const juce::Rectangle<int> bounds (read (xKey), read (yKey), read (widthKey), read (heightKey));
    const auto mode = read (modeKey);

    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    if (mode == 4 && getMonitorAreas().size() <= 1)
        return;

    describedStyle.x = juce::String (bounds.getX());
    describedStyle.y = juce::String (bounds.getY());
    describedStyle.height = juce::String (bounds.getHeight());
    describedStyle.width = juce::String (bounds.getWidth());
    windowedBoundsText = printWindowedBounds (bounds);
    describedStyle.isOnDesktop.setValue (mode);
}

} // namespace maquillage
