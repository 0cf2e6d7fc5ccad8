/*
 * Holds the one shared manager that ties the skin engine together: it owns the skin parameter
 * store, connects the skin manager to itself, shows the skin's body in the main window and saves
 * component state. Initialise connects window, settings and script actions; without actions,
 * evaluateScript returns an empty text. Components enter the look-up indexes through
 * registerComponent and leave through unregisterComponent, under the keys they carry at that
 * moment, and look-ups read the same indexes under indexLock. The destructor takes the pieces down
 * in a fixed order, because some still point to others.
 */
#include "maquillage/layout/LayoutManager.h"

#include "base/core/LazySingleton.h"
#include "control/ControlCenter.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/widgets/DebugBodyProxyComponent.h"
#include "maquillage/widgets/DeveloperWindow.h"
#include "maquillage/widgets/LayoutDebugWindow.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/scripting/DataSourceRegistrar.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/InternalSettings.h"

namespace maquillage
{

namespace LayoutManagerInstance
{

// The holder is built on the first call, so code running during static initialisation can already
// ask for the manager.
core::LazySingleton<LayoutManager>& singleton()
{
    static core::LazySingleton<LayoutManager> manager;
    return manager;
}

} // namespace LayoutManagerInstance

LayoutManagerListener::LayoutManagerListener (bool registerNow)
{
    // Asking through getInstance means that the first listener to register brings the manager into
    // being. The destructor looks it up without creating, so a listener that outlives the manager
    // does not build a new one just to leave its list.
    if (registerNow)
        LayoutManager::getInstance().addListener (this);
}

LayoutManagerListener::~LayoutManagerListener()
{
    // Also when the manager added the listener itself (the skin manager).
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->removeListener (this);
}

LayoutManager& LayoutManager::getInstance()
{
    return LayoutManagerInstance::singleton().get ([] { return new LayoutManager(); });
}

LayoutManager* LayoutManager::getInstanceWithoutCreating()
{
    return LayoutManagerInstance::singleton().getWithoutCreating();
}

void LayoutManager::deleteInstance()
{
    LayoutManagerInstance::singleton().destroy();
}

LayoutManager::LayoutManager()
{
    // The skin engine's own lists, the skin parameter store with the skin manager as the first to
    // hear of loads, and the developer log, which the application never shows.
    dataSourceRegistrar = std::make_unique<DataSourceRegistrar>();
    skinParameters = std::make_unique<InternalSettings>();

    auto& skinManager = SkinManager::getInstance();
    skinManager.setInternalSettings (skinParameters.get());
    skinManager.setHost (this);
    addListener (&skinManager, true);

    DeveloperConsole::getInstance().setShowOnLog (false);
}

LayoutManager::~LayoutManager()
{
    // First the scripts stop: none still calls into the manager while it goes.
    if (auto* actions = getGuiActionManager())
        actions->reset();

    if (mainWindow != nullptr)
        mainWindow->removeComponentListener (this);

    // The debug window and proxy go while the tree they show still exists.
    debugProxy.reset();
    debugWindow.reset();
    clear (true, true, true, true);

    // The instance pointer is already gone, so the dying components leave the cleared indexes alone.
    // The tree goes before the action manager, which listens to its components.
    if (root != nullptr)
    {
        root->removeComponentListener (this);
        root.reset();
    }

    if (withActions)
        GuiActionManager::deleteInstance();

    // The skin manager was given plain pointers to this object and to the parameter store, so both
    // are taken back before the store is destroyed below.
    if (auto* skinManager = SkinManager::getInstanceWithoutCreating())
    {
        removeListener (skinManager);
        skinManager->setHost (nullptr);
        skinManager->setInternalSettings (nullptr);
    }

    SkinManager::deleteInstance();
    dataSourceRegistrar.reset();
    skinParameters.reset();
    DataSourceRegistry::deleteInstance();
    // The developer window takes the console and the component inspector with it.
    DeveloperWindow::deleteInstance();
    DeveloperConsole::deleteInstance();
}

void LayoutManager::setDebugMode (bool debug)
{
    if (! debug)
    {
        // Remembered now because the proxy pointer is null after the reset, and only a proxy that
        // was in use means the body has to be put back.
        const bool wasShown = debugProxy != nullptr;
        // The window does not own its content, so it must let go of the proxy before the proxy is
        // deleted. Content other than the proxy stays where it is.
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (mainWindow); wasShown && window != nullptr
                                                                                 && window->getContentComponent() == debugProxy.get())
            window->clearContentComponent();
        debugProxy.reset();
        debugWindow.reset();
        // The body goes back into the window by itself.
        if (wasShown && root != nullptr)
            showBody (root.get());
        return;
    }
    // The window comes first because the proxy is constructed with a pointer to it; switching off
    // releases them in the opposite order. Calling this again while debugging keeps the existing
    // pair.
    if (debugWindow == nullptr)
        debugWindow = std::make_unique<LayoutDebugWindow> (*this);
    if (debugProxy == nullptr)
        debugProxy = std::make_unique<DebugBodyProxyComponent> (debugWindow.get());
}

void LayoutManager::showBody (juce::Component* body)
{
    // In debug mode the main window gets the proxy, which carries the body, and is named after the
    // body's size: a body 800 wide and 600 high gives "800x600".
    auto* shown = body;
    if (debugProxy != nullptr && body != nullptr)
    {
        debugProxy->setBody (nullptr);
        debugProxy->setSize (body->getWidth(), body->getHeight());
        debugProxy->setBody (body);
        shown = debugProxy.get();
        if (mainWindow != nullptr)
            mainWindow->setName (juce::String (body->getWidth()) + "x" + juce::String (body->getHeight()));
    }
    if (mainWindow == nullptr || shown == nullptr)
        return;
    // A resizable window takes the body as content that it does not own and fits its size to it.
    // Other components just get it as a visible child. Either way the body's lifetime stays with
    // its owner.
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (mainWindow))
        window->setContentNonOwned (shown, true);
    else
        mainWindow->addAndMakeVisible (shown);
}

bool LayoutManager::isStyleFileEnabled (const juce::String& name) const
{
    const auto found = styleFileEnabled.find (name);
    // A name that was never entered counts as disabled.
    return found != styleFileEnabled.end() && found->second;
}

void LayoutManager::toggleDeveloperConsole()
{
    DeveloperConsole::getInstance().toggleWindow();
}

void LayoutManager::setShowConsoleOnLog (bool shouldShow)
{
    DeveloperConsole::getInstance().setShowOnLog (shouldShow);
}

void LayoutManager::initialise (juce::Component* window, settings::SettingsManager* settings, int parameterSettingId,
                                int dataSourceSettingId, bool debug, bool shouldHaveActions)
{
    // Called only for its effect: the factory exists from here on.
    getComponentFactory();
    setDebugMode (debug);

    if (settings != nullptr)
    {
        skinParameters->attach (settings, parameterSettingId);
        DataSourceRegistry::getInstance().attachSettings (settings, dataSourceSettingId);
    }

    // Must be set before anything asks getGuiActionManager, which answers null while this is
    // false.
    withActions = shouldHaveActions;

    if (withActions)
    {
        auto* actions = &GuiActionManager::getInstance();
        actions->setLayoutManager (this, nullptr);
        actions->setSettingsManager (settings);
        actions->setInternalSettings (skinParameters.get());
        // The translator may have been set before the action manager was in use, so it is handed
        // on here; later changes go through setAliasTranslator.
        actions->setAliasTranslator (aliasTranslator);
        setScriptRunner (actions);
    }

    // The listener moves from the old window to the new one, so a second initialise neither leaves
    // a registration behind nor doubles one. A null window simply ends the listening.
    if (mainWindow != nullptr)
        mainWindow->removeComponentListener (this);

    mainWindow = window;

    if (mainWindow != nullptr)
        mainWindow->addComponentListener (this);
}

GuiActionManager* LayoutManager::getGuiActionManager() const noexcept
{
    // A manager deleted elsewhere is not made again behind the caller's back.
    return withActions ? GuiActionManager::getInstanceWithoutCreating() : nullptr;
}

//==============================================================================================
// Skin parameters and saved state

juce::String LayoutManager::getSkinParameter (const juce::String& key) const
{
    return skinParameters->getValue (key);
}

void LayoutManager::setSkinParameter (const juce::String& key, const juce::String& value)
{
    skinParameters->setValue (key, value);
}

std::unique_ptr<juce::XmlElement> LayoutManager::getSkinParameterXml (const juce::String& key) const
{
    return skinParameters->getXmlValue (key);
}

void LayoutManager::saveState()
{
    // The skin manager writes into the store, so it goes first and all reaches the setting together.
    SkinManager::getInstance().saveParameters();

    // Ids and states are copied while the index lock is held, and the store is written after it is
    // released, so look-ups do not wait for the saving.
    std::vector<std::pair<juce::String, juce::String>> states;
    {
        const std::scoped_lock guard (indexLock);

        for (auto* component : persistentComponents)
            states.emplace_back (component->getId(), component->getPersistentState());
    }

    skinParameters->save (states);
    DataSourceRegistry::getInstance().saveStates();
}

void LayoutManager::restorePersistentState (LayoutComponent& component) const
{
    if (! component.describedStyle.persistantState.getValue())
        return;

    // The state is looked up under the component's id, the same key saveState pairs it with. The
    // component receives a plain pointer into XML that is destroyed when this method returns, so
    // it must not keep it.
    const auto state = skinParameters->getXmlValue (component.getId());
    component.setPersistentState (state.get());
}

//==============================================================================================
// Scripts

juce::String LayoutManager::evaluateScript (const juce::String& script, const juce::String& sourceName)
{
    auto* actions = getGuiActionManager();

    // Without an action manager, or with an empty script, the result is an empty text, which
    // evaluateCondition then reads as false.
    if (actions == nullptr || script.isEmpty())
        return {};

    juce::String result;
    actions->runScript (script, result, sourceName, 0, true);
    return result;
}

bool LayoutManager::evaluateCondition (const juce::String& script, const juce::String& sourceName)
{
    // Only the exact text "true" counts: "1", "True" and an empty result are all false.
    return evaluateScript (script, sourceName) == "true";
}

//==============================================================================================
// SkinManager::Host

bool LayoutManager::loadApplication (SkinSource& source, int skinIndex)
{
    return loadApplication (&source, skinIndex, true, true, true) == loaded;
}

bool LayoutManager::reload (int skinIndex, bool keepArguments)
{
    return ! reload (true, true, true, skinIndex, keepArguments);
}

void LayoutManager::clearAndUnload()
{
    clear (true, true, true, true);
}

LayoutComponentFactory& LayoutManager::getComponentFactory()
{
    // Made on first use, so a component registered before initialise lands in the same factory
    // that is used afterwards.
    if (factory == nullptr)
        factory = std::make_unique<LayoutComponentFactory>();

    return *factory;
}

void LayoutManager::registerExternalComponent (juce::Component* component, const juce::String& name)
{
    getComponentFactory().registerExternalComponent (component, name);
}

void LayoutManager::evaluateScriptAsync (const juce::String& script, const juce::String& sourceName)
{
    // Without a runner the script is dropped silently. This path uses the script runner, not the
    // action manager that evaluateScript asks for.
    if (scriptRunner != nullptr)
        scriptRunner->runScriptAsync (script, sourceName);
}

void LayoutManager::setAliasTranslator (control::AliasTranslator* translator)
{
    // Stored even when there is no action manager yet, so that initialise can pass it on. The
    // addresses are refreshed last, since an alias may stand for a different control under the new
    // translator.
    aliasTranslator = translator;

    if (auto* actions = getGuiActionManager())
        actions->setAliasTranslator (translator);

    refreshControlAddresses();
}

void LayoutManager::notifyWillLoad()
{
    core::UnaryNotification<LayoutManager, LayoutManagerListener, SkinSource*, &LayoutManagerListener::layoutWillLoad> willLoad (skinSource);
    notify (this, willLoad);
}

void LayoutManager::notifyLoaded()
{
    core::NullaryNotification<LayoutManager, LayoutManagerListener, &LayoutManagerListener::layoutLoaded> loadedNotification;
    notify (this, loadedNotification);
}

//==============================================================================================
// Look-ups

LayoutComponent* LayoutManager::findComponent (const juce::String& id, bool firstNamed) const
{
    const std::scoped_lock guard (indexLock);

    if (! firstNamed)
        return componentsById.findFirst (id);

    // The index takes in no empty key, so a listed component with an empty id has lost it since it
    // was registered; those are passed over here.
    for (auto* component : componentsById.find (id))
        if (component->getId().isNotEmpty())
            return component;

    return nullptr;
}

juce::Array<LayoutComponent*> LayoutManager::findComponents (const juce::String& id) const
{
    const std::scoped_lock guard (indexLock);
    // The array is returned by value, so the caller can walk it without the lock. The lock
    // protects the index, not the components, which the caller must not use after they are
    // deleted.
    return componentsById.find (id);
}

juce::Array<LayoutComponent*> LayoutManager::findComponentsByComponentId (const juce::String& componentId) const
{
    const std::scoped_lock guard (indexLock);
    return componentsByComponentId.find (componentId);
}

juce::Component* LayoutManager::findComponentByTag (const juce::String& tag) const
{
    const std::scoped_lock guard (indexLock);
    return componentsByTag.findFirst (tag);
}

juce::Array<LayoutComponent*> LayoutManager::findComponentsForInputAddress (const juce::String& address) const
{
    if (address.isEmpty())
        return {};

    const std::scoped_lock guard (indexLock);
    // Index 0 holds the addresses of kind 0, the component's control addresses; outgoing click,
    // drag and value addresses are not searched.
    return addressIndexes[0].address.find (address);
}

//==============================================================================================
// Indexes

juce::StringArray LayoutManager::dragAddressesOf (const LayoutComponent& c)
{
    // Quoted parts are not split, and empty entries are dropped: "a;;b" gives "a" and "b".
    auto list = juce::StringArray::fromTokens (c.mouseDragAddressOut, ";", "\"");
    list.removeEmptyStrings();
    return list;
}

juce::StringArray LayoutManager::addressesOf (const LayoutComponent& c, int kind)
{
    // The kind is also the position in addressIndexes, and updateAddressAttribute uses the same
    // numbering, so a new kind has to be added in both switches and in numAddressKinds. Single
    // addresses are wrapped in a list of one, even when empty.
    switch (kind)
    {
        case 0: return c.controlAddresses;
        case 1: return { c.clickAddressOut };
        case 2: return { c.dblClickAddressOut };
        case 3: return c.valueChangedAddressesOut;
        case 4: return { c.leftMouseDownAddressOut };
        case 5: return { c.leftMouseUpAddressOut };
        case 6: return { c.rightMouseDownAddressOut };
        case 7: return { c.rightMouseUpAddressOut };
        case 8: return dragAddressesOf (c);
        default: return {};
    }
}

void LayoutManager::updateAddressAttribute (LayoutComponent& c, int kind, const juce::String& alias, const juce::String& address)
{
    // Puts the address in place of each entry that equals the alias. With alias "vol" and address
    // "@7", the list "vol", "pan" becomes "@7", "pan"; if "vol" is not there, "@7" is appended
    // unless already listed. The kinds with a single address ignore the alias and are overwritten.
    auto updateList = [&] (juce::StringArray& list) {
        bool replaced = false;

        for (auto& text : list)
        {
            if (text == alias)
            {
                text = address;
                replaced = true;
            }
        }

        if (! replaced)
            list.addIfNotAlreadyThere (address);
    };

    switch (kind)
    {
        case 0: updateList (c.controlAddresses); break;
        case 1: c.clickAddressOut = address; break;
        case 2: c.dblClickAddressOut = address; break;
        case 3: updateList (c.valueChangedAddressesOut); break;
        case 4: c.leftMouseDownAddressOut = address; break;
        case 5: c.leftMouseUpAddressOut = address; break;
        case 6: c.rightMouseDownAddressOut = address; break;
        case 7: c.rightMouseUpAddressOut = address; break;
        case 8:
        {
            // A drag names several controls, separated by ";".
            auto list = dragAddressesOf (c);
            updateList (list);
            c.mouseDragAddressOut = list.joinIntoString (";");
            break;
        }
        default: break;
    }
}

void LayoutManager::registerComponent (LayoutComponent* component, bool refresh)
{
    {
        // The inner block ends the lock before the refresh below, which therefore runs without it
        // being held by this method.
        const std::scoped_lock guard (indexLock);

        componentsById.add (component, component->getId());
        componentsByComponentId.add (component, component->getComponentID());

        // The tag index lists the hosted component, not the layout component around it, which is
        // why findComponentByTag returns a plain component.
        if (auto* behaviour = ComponentAdditionalBehaviour::of (component->getHostedComponent()))
            componentsByTag.add (component->getHostedComponent(), behaviour->getTagName());

        for (int kind = 0; kind < numAddressKinds; ++kind)
            addressIndexes[(size_t) kind].addAll (component, addressesOf (*component, kind));

        if (component->describedStyle.persistantState.getValue())
            persistentComponents.add (component);
    }

    if (refresh)
        refreshControlAddresses();
}

void LayoutManager::unregisterComponent (LayoutComponent* component, bool recursive)
{
    // Children go first, before the lock is taken, so each nested call takes and releases it by
    // itself and the thread never locks it twice.
    if (recursive)
        for (int i = 0; i < component->getNumLayoutChildren(); ++i)
            if (auto* child = dynamic_cast<LayoutComponent*> (component->getLayoutChild (i)))
                unregisterComponent (child, true);

    const std::scoped_lock guard (indexLock);

    // Removal looks only under the present id, so a component must be unregistered before its id,
    // component id or tag changes; otherwise the old entry keeps pointing to it. The addresses
    // below are likewise read from the component as it is now.
    componentsById.remove (component, component->getId());
    componentsByComponentId.remove (component, component->getComponentID());

    if (auto* behaviour = ComponentAdditionalBehaviour::of (component->getHostedComponent()))
        componentsByTag.remove (component->getHostedComponent(), behaviour->getTagName());

    for (int kind = 0; kind < numAddressKinds; ++kind)
    {
        const auto addresses = addressesOf (*component, kind);
        removeAllFromIndex (aliasTranslator, component, addresses, addressIndexes[(size_t) kind].address);
        removeAllFromIndex (aliasTranslator, component, addresses, addressIndexes[(size_t) kind].alias);
    }

    // Done without asking for the persistent flag, which may have changed since registration;
    // removing a component that is not listed does nothing.
    persistentComponents.removeAllInstancesOf (component);
}

void LayoutManager::clearIndexes()
{
    // One lock spans the whole clearing, so no look-up finds some indexes emptied and others still
    // full.
    const std::scoped_lock guard (indexLock);
    componentsById.clear();
    componentsByTag.clear();
    componentsByComponentId.clear();

    for (auto& pair : addressIndexes)
        pair.clear();

    persistentComponents.clear();
}

bool LayoutManager::parseAddress (const juce::String& text, control::ControlAddress& address) const
{
    // A text starting with "@" is parsed as an address directly and needs no translator. Anything
    // else is taken as an alias and fails when there is no translator to resolve it.
    if (text.startsWithChar ('@'))
        return address.parse (text);

    return aliasTranslator != nullptr && aliasTranslator->findAddress (text, address);
}

juce::String LayoutManager::getSwitchCase (const juce::String& switchId) const
{
    const auto found = switchCases.find (switchId);
    // An unknown switch gives an empty text, which a caller cannot tell from a switch whose stored
    // case is empty.
    return found != switchCases.end() ? found->second : juce::String();
}

} // namespace maquillage
