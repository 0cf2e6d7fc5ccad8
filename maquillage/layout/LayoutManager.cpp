#include "maquillage/layout/LayoutManager.h"

#include "control/ControlCenter.h"
#include "maquillage/layout/DeveloperConsole.h"
#include "maquillage/layout/SkinSource.h"

namespace maquillage
{

namespace LayoutManagerInstance
{

std::recursive_mutex& creationLock()
{
    static std::recursive_mutex lock;
    return lock;
}

std::atomic<LayoutManager*>& instance()
{
    static std::atomic<LayoutManager*> manager { nullptr };
    return manager;
}

bool& beingCreated()
{
    static bool flag = false;
    return flag;
}

} // namespace LayoutManagerInstance

LayoutManagerListener::LayoutManagerListener (bool registerNow) : registered (registerNow)
{
    if (registerNow)
        LayoutManager::getInstance().addListener (this);
}

LayoutManagerListener::~LayoutManagerListener()
{
    if (registered)
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            manager->removeListener (this);
}

LayoutManager& LayoutManager::getInstance()
{
    using namespace LayoutManagerInstance;

    if (auto* existing = instance().load())
        return *existing;

    const std::scoped_lock guard (creationLock());

    if (auto* existing = instance().load())
        return *existing;

    // A constructor that asks for the manager again must not build a second one.
    jassert (! beingCreated());
    beingCreated() = true;
    auto* manager = new LayoutManager();
    instance() = manager;
    beingCreated() = false;
    return *manager;
}

LayoutManager* LayoutManager::getInstanceWithoutCreating()
{
    return LayoutManagerInstance::instance().load();
}

void LayoutManager::deleteInstance()
{
    using namespace LayoutManagerInstance;
    const std::scoped_lock guard (creationLock());
    delete instance().exchange (nullptr);
}

LayoutManager::LayoutManager() = default;

LayoutManager::~LayoutManager()
{
    if (mainWindow != nullptr)
        mainWindow->removeComponentListener (this);

    clear (true, true);

    // The instance pointer is already gone, so the dying components leave the cleared indexes alone.
    if (root != nullptr)
    {
        root->removeComponentListener (this);
        root.reset();
    }
}

void LayoutManager::initialise (juce::Component* window)
{
    getComponentFactory();

    if (mainWindow != nullptr)
        mainWindow->removeComponentListener (this);

    mainWindow = window;

    if (mainWindow != nullptr)
        mainWindow->addComponentListener (this);
}

LayoutComponentFactory& LayoutManager::getComponentFactory()
{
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
    if (scriptRunner != nullptr)
        scriptRunner->runScriptAsync (script, sourceName);
}

void LayoutManager::setAliasTranslator (control::AliasTranslator* translator)
{
    aliasTranslator = translator;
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

    for (auto* component : componentsById.find (id))
        if (component->getId().isNotEmpty())
            return component;

    return nullptr;
}

juce::Array<LayoutComponent*> LayoutManager::findComponents (const juce::String& id) const
{
    const std::scoped_lock guard (indexLock);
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
    return addressIndexes[0].canonical.find (address);
}

//==============================================================================================
// Indexes

juce::StringArray LayoutManager::addressesOf (const LayoutComponent& c, int kind)
{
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
        case 8: return { c.mouseDragAddressOut };
        default: return {};
    }
}

void LayoutManager::registerComponent (LayoutComponent* component)
{
    const std::scoped_lock guard (indexLock);

    componentsById.add (component->getId(), component);
    componentsByComponentId.add (component->getComponentID(), component);

    if (auto* behaviour = ComponentAdditionalBehaviour::of (component->getHostedComponent()))
        componentsByTag.add (behaviour->getTagName(), component->getHostedComponent());

    for (int kind = 0; kind < numAddressKinds; ++kind)
    {
        for (const auto& address : addressesOf (*component, kind))
        {
            auto& pair = addressIndexes[(size_t) kind];
            (address.startsWithChar ('@') ? pair.canonical : pair.alias).add (address, component);
        }
    }

    if (component->describedStyle.persistantState.getValue())
        persistentComponents.add (component);
}

void LayoutManager::unregisterComponent (LayoutComponent* component, bool recursive)
{
    if (recursive)
        for (int i = 0; i < component->getNumLayoutChildren(); ++i)
            if (auto* child = dynamic_cast<LayoutComponent*> (component->getLayoutChild (i)))
                unregisterComponent (child, true);

    const std::scoped_lock guard (indexLock);

    componentsById.remove (component->getId(), component);
    componentsByComponentId.remove (component->getComponentID(), component);

    if (auto* behaviour = ComponentAdditionalBehaviour::of (component->getHostedComponent()))
        componentsByTag.remove (behaviour->getTagName(), component->getHostedComponent());

    for (int kind = 0; kind < numAddressKinds; ++kind)
    {
        for (const auto& address : addressesOf (*component, kind))
        {
            juce::StringArray keys (address);
            control::ControlAddress parsed;

            if (parseAddress (address, parsed))
            {
                keys.add (parsed.toString());

                if (aliasTranslator != nullptr)
                    keys.add (aliasTranslator->getAlias (parsed));
            }

            keys.removeString ("@nil");

            for (const auto& key : keys)
            {
                addressIndexes[(size_t) kind].canonical.remove (key, component);
                addressIndexes[(size_t) kind].alias.remove (key, component);
            }
        }
    }

    persistentComponents.removeAllInstancesOf (component);
}

void LayoutManager::clearIndexes()
{
    const std::scoped_lock guard (indexLock);
    componentsById.clear();
    componentsByTag.clear();
    componentsByComponentId.clear();

    for (auto& pair : addressIndexes)
    {
        pair.canonical.clear();
        pair.alias.clear();
    }

    persistentComponents.clear();
}

bool LayoutManager::parseAddress (const juce::String& text, control::ControlAddress& address) const
{
    if (text.startsWithChar ('@'))
        return address.parse (text);

    return aliasTranslator != nullptr && aliasTranslator->findAddress (text, address);
}

juce::String LayoutManager::getSwitchCase (const juce::String& switchId) const
{
    const auto found = switchCases.find (switchId);
    return found != switchCases.end() ? found->second : juce::String();
}

} // namespace maquillage
