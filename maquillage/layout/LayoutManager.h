#pragma once

#include "base/core/Notifier.h"
#include "base/vice/MessageListener.h"
#include "control/AliasTranslator.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/layout/StyleClass.h"
#include "maquillage/scripting/ComponentIndex.h"

#include <array>
#include <mutex>
#include <unordered_map>

namespace maquillage
{

class DataSourceRegistrar;

/** The skin engine's heart: reads the skin's document from its source, defines its style classes,
    builds the tree of layout components from the body, keeps indexes of the built components by
    id, tag and control address, lays the tree out, and tears it down for a reload. One per
    process. The tree is built, changed and laid out on the message thread; the look-ups may be
    called from any thread (they take the index lock), and updateLayout posts itself to the message
    thread when called elsewhere. */
class LayoutManager : public juce::ComponentListener,
                      public core::Notifier<LayoutManager, LayoutManagerListener>,
                      public vice::MessageListener
{
public:
    /** The results of loadApplication. */
    enum LoadResult
    {
        loaded = 0,
        loadFailed = 3
    };

    /** The process-wide manager, made on first use. Any thread. */
    static LayoutManager& getInstance();

    /** The manager when it exists, else null. Any thread. */
    static LayoutManager* getInstanceWithoutCreating();

    /** Deletes the manager (at shutdown, or between tests). Message thread only. */
    static void deleteInstance();

    ~LayoutManager() override;

    /** First set-up: the window whose content is the skin (the manager does not own it); without
        one the skin keeps its own bounds. */
    void initialise (juce::Component* window);

    //============================================================================================
    // Loading, reloading and clearing

    /** Builds the skin from the source's main document: loaded, or loadFailed (an empty or broken
        document leaves the previous tree alone). */
    int loadApplication (SkinSource* source, bool styles, bool scripts, bool layout);

    /** Clears and loads again from the current source. True only when the load failed: a reload
        asked for while one runs answers false and changes nothing, see isReloading. */
    bool reload (bool styles, bool scripts, bool layout);

    /** Empties what the flags name; the root is not deleted here. */
    void clear (bool styles, bool layout);

    bool isSkinLoaded() const noexcept { return skinLoaded; }
    bool isReloading() const noexcept { return reloading; }
    LayoutComponent* getRootComponent() const noexcept { return root.get(); }
    bool hasRoot() const noexcept { return root != nullptr; }
    SkinSource* getSkinSource() const noexcept { return skinSource; }
    LayoutComponentFactory& getComponentFactory();
    juce::Component* getMainWindow() const noexcept { return mainWindow; }

    //============================================================================================
    // Look-ups: any thread. The answers are for the message thread's use; another thread must
    // not keep or use the components it is given.

    /** The first component under the id; with firstNamed the first whose getId is not empty. */
    LayoutComponent* findComponent (const juce::String& id, bool firstNamed = false) const;
    juce::Array<LayoutComponent*> findComponents (const juce::String& id) const;
    juce::Array<LayoutComponent*> findComponentsByComponentId (const juce::String& componentId) const;
    juce::Component* findComponentByTag (const juce::String& tag) const;
    juce::Array<LayoutComponent*> findComponentsForInputAddress (const juce::String& address) const;

    /** The ids of the skin's elements, body first, in document order, inclusions expanded. Empty
        without a source or a body. */
    juce::StringArray getSkinElementIds() const;

    void registerExternalComponent (juce::Component* component, const juce::String& name);
    void setAliasTranslator (control::AliasTranslator* translator);

    /** Moves the elements registered under aliases whose family has registered since to their
        addresses, rewriting their address attributes. Call when the aliases changed. */
    void refreshAliases();

    //============================================================================================
    // Head and style classes

    void loadHead (const juce::XmlElement& element, const juce::String& documentUrl, bool styles, bool scripts);
    void loadStyleElements (const juce::XmlElement& element);
    void loadStyleElementsAs (const juce::XmlElement& element, const juce::String& sourceName);
    void addStyleClass (const StyleClass& styleClass);
    void applyClasses (LayoutComponentStyle& style, const juce::String& classText) const;
    void restyleRoot();
    void reapplyClasses (LayoutComponent* component, bool recursive);
    const StyleClassMap& getStyleClasses() const noexcept { return styleClasses; }
    const juce::StringArray& getStyleFiles() const noexcept { return styleFiles; }
    const juce::StringArray& getLayoutFiles() const noexcept { return layoutFiles; }

    //============================================================================================
    // Building the tree

    void buildBody (const juce::XmlElement* body);

    /** Builds the element's children into the parent at the index (-1: appended); answers the parent. */
    LayoutComponent* buildChildren (const juce::XmlElement& element, LayoutComponent* parent,
                                    std::unordered_map<juce::String, juce::String>& defaultCases, int index, bool shouldRegister);

    void registerComponent (LayoutComponent* component);
    void unregisterComponent (LayoutComponent* component, bool recursive);

    /** The case shown for each switch. */
    juce::String getSwitchCase (const juce::String& switchId) const;

    /** Hides the switch's shown case and shows the other; nothing when either is not built. */
    void switchCase (const juce::String& switchId, const juce::String& caseId);

    //============================================================================================
    // Layout passes

    /** Lays out the children of the component (the root when null), then the components on the
        desktop. Any thread: elsewhere it is posted to the message thread. */
    bool updateLayout (LayoutComponent* component, bool animate, bool fromParent, bool force, int stamp);
    bool updateWholeLayout (int stamp, bool animate);
    int layoutChildren (int stamp, juce::Component* parent, bool recurse, bool animate, bool force);
    void layoutComponent (int stamp, LayoutComponent* component, bool animate, LayoutComponent* parent, bool recurse, bool force);
    void setComponentBounds (LayoutComponent* component, int x, int y, int width, int height, bool animate);
    void setComponentVisible (LayoutComponent* component, bool visible, bool animate);
    void cancelAnimations (juce::Component* component, bool recursive);

    void setPreventLayoutUpdate (bool shouldPrevent) noexcept { preventLayoutUpdate = shouldPrevent; }
    void setPreventComponentMotion (bool shouldPrevent) noexcept { preventComponentMotion = shouldPrevent; }
    void setAnimationsEnabled (bool shouldAnimate) noexcept { animationsEnabled = shouldAnimate; }

    /** The most nested inclusions a skin may make, the most inclusions one load reads, and the
        deepest element nesting built. */
    static constexpr int maxInclusionDepth = 32;
    static constexpr int maxInclusions = 1024;
    static constexpr int maxBuildDepth = 256;

    // juce::ComponentListener
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;

    // vice::MessageListener
    void handleMessage (const vice::MessageListener::Message& message) override;

private:
    LayoutManager();

    static constexpr int numAddressKinds = 9;
    static juce::StringArray addressesOf (const LayoutComponent& component, int kind);
    static void updateAddressAttribute (LayoutComponent& component, int kind, const juce::String& alias, const juce::String& address);

    void notifyWillLoad();
    void notifyLoaded();
    void clearIndexes();
    void sizeRoot (LayoutComponentStyle& style);
    void centreMainWindow (int width, int height);
    void buildIncludedFile (const juce::String& path, const juce::XmlElement& element, LayoutComponent* parent,
                            std::unordered_map<juce::String, juce::String>& defaultCases, bool& built);
    void buildElement (const juce::XmlElement& element, LayoutComponent* parent,
                       std::unordered_map<juce::String, juce::String>& defaultCases, int index, bool shouldRegister);
    void pushCurrentControlValues (LayoutComponent& component);
    LayoutComponent* findSwitchCase (juce::Component& parent, const juce::String& switchId, const juce::String& caseId) const;
    bool parseAddress (const juce::String& text, control::ControlAddress& address) const;
    void loadStyleElement (const juce::XmlElement& style);
    int computeNaturalOrDisplayed (int stamp, const LayoutComponent* component, bool horizontal) const;
    void collectElementIds (const juce::XmlElement& element, juce::StringArray& ids, juce::StringArray& inclusions, int& reads) const;
    std::unique_ptr<juce::XmlElement> readDocument (const juce::String& path, juce::String& error) const;

    bool preventLayoutUpdate = false;
    bool preventComponentMotion = false;
    bool animationsEnabled = true;

    mutable std::mutex indexLock;
    ComponentIndex<LayoutComponent> componentsById;
    ComponentIndex<juce::Component> componentsByTag;
    ComponentIndex<LayoutComponent> componentsByComponentId;
    std::array<AddressIndexPair<LayoutComponent>, numAddressKinds> addressIndexes;
    juce::Array<LayoutComponent*> persistentComponents;

    control::AliasTranslator* aliasTranslator = nullptr;
    SkinSource* skinSource = nullptr;
    juce::Component* mainWindow = nullptr;
    std::unique_ptr<LayoutComponent> screenComponent;
    std::unique_ptr<LayoutComponent> root;
    std::unique_ptr<LayoutComponentFactory> factory;
    std::unique_ptr<DataSourceRegistrar> dataSourceRegistrar;

    juce::String bodyOnLoadScript;
    juce::String currentSourceName;
    StyleClassMap styleClasses;
    juce::StringArray styleClassNames;
    std::unordered_map<juce::String, juce::String> switchCases;
    juce::StringArray layoutFiles;
    juce::StringArray styleFiles;
    std::map<juce::String, bool> styleFileEnabled;
    juce::StringArray inclusionStack;
    int buildDepth = 0;
    bool inclusionLimitReported = false;

    bool skinLoaded = false;
    bool reloading = false;
    bool loading = false;

    JUCE_DECLARE_NON_COPYABLE (LayoutManager)
};

} // namespace maquillage
