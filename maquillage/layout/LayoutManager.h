#pragma once

#include "base/core/Notifier.h"
#include "base/vice/MessageListener.h"
#include "control/AliasTranslator.h"
#include "maquillage/layout/LayoutComponentFactory.h"
#include "maquillage/layout/LayoutManagerListener.h"
#include "maquillage/scripting/Request.h"
#include "maquillage/layout/ScriptRunner.h"
#include "maquillage/layout/StyleClass.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/scripting/ComponentIndex.h"

#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <unordered_map>

namespace settings
{
class SettingsManager;
}

namespace maquillage
{

class DataSourceRegistrar;
class DebugBodyProxyComponent;
class GuiActionManager;
class LayoutDebugWindow;
class InternalSettings;
struct SkinArguments;

/** The skin engine's heart: reads the skin's document from its source, defines its style classes,
    builds the tree of layout components from the body, keeps indexes of the built components by
    id, tag and control address, lays the tree out, and tears it down for a reload. One per
    process. The tree is built, changed and laid out on the message thread; the look-ups may be
    called from any thread (they take the index lock), and updateLayout posts itself to the message
    thread when called elsewhere. */
class LayoutManager : public juce::ComponentListener,
                      public core::Notifier<LayoutManager, LayoutManagerListener>,
                      public vice::MessageListener,
                      private SkinManager::Host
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

    /** First set-up: the window whose content is the skin (the manager does not own it; without
        one the skin keeps its own bounds). With settings, the skin parameters and the data-source
        selections are read from and saved to the two settings; withActions makes the action
        manager, which runs the skin's scripts. With debug the layout debug window opens and the
        skin's body is shown through the debug overlay's proxy; without, both go. */
    void initialise (juce::Component* window, settings::SettingsManager* settings = nullptr,
                     int parameterSettingId = defaultParameterSettingId, int dataSourceSettingId = defaultDataSourceSettingId,
                     bool debug = false, bool withActions = false);
    static constexpr int defaultParameterSettingId = (int) 0xff020012;
    static constexpr int defaultDataSourceSettingId = (int) 0xff020013;

    //============================================================================================
    // Loading, reloading and clearing

    /** Builds the skin of the source (skinIndex -1: its default skin) from its main document,
        then runs the head scripts and the body's onLoad when scripts is set: loaded, or loadFailed
        (an empty or broken document leaves the previous tree alone). Saved arguments are handed to
        the source first. */
    int loadApplication (SkinSource* source, int skinIndex, bool styles, bool scripts, bool layout,
                         const SkinArguments* savedArguments = nullptr);
    /** The same with the skin the source has selected. */
    int loadApplication (SkinSource* source, bool styles, bool scripts, bool layout);

    /** Clears what the flags name and loads again from the current source (skinIndex -1: the
        skin manager's skin), keeping the source's arguments when asked. True only when the load
        failed: a reload asked for while one runs answers false and changes nothing, see
        isReloading. */
    bool reload (bool styles, bool scripts, bool layout, int skinIndex = -1, bool keepSourceArguments = true);

    /** The developer console's entry points: show or hide its window, and whether a logged line
        opens it. The application calls neither, so it never shows the console. */
    void toggleDeveloperConsole();
    void setShowConsoleOnLog (bool shouldShow);

    /** Empties what the flags name (scripts: the action manager's handlers, timers and script
        context; releaseSource: the skin manager unloads its source); the root is not deleted here. */
    void clear (bool styles, bool scripts, bool layout, bool releaseSource);

    /** At the program's save step: the skin manager's parameters, the states of the persistent
        components and the data-source selections, written to their settings. */
    void saveState();

    /** The stored skin parameter (empty when none); setSkinParameter stores only a non-empty key
        and value; the Xml form parses the stored value (null when it is no XML). */
    juce::String getSkinParameter (const juce::String& key) const;
    void setSkinParameter (const juce::String& key, const juce::String& value);
    std::unique_ptr<juce::XmlElement> getSkinParameterXml (const juce::String& key) const;
    InternalSettings& getInternalSettings() const noexcept { return *skinParameters; }

    /** The action manager when initialise asked for one and it still exists, else null. */
    GuiActionManager* getGuiActionManager() const noexcept;

    /** Runs the script on the script thread and waits for its result text (empty without an
        action manager or a script context). */
    juce::String evaluateScript (const juce::String& script, const juce::String& sourceName) override;
    /** Whether the script's result text is "true". */
    bool evaluateCondition (const juce::String& script, const juce::String& sourceName);

    /** While a skin loads: whether it runs its scripts (the action manager keeps its script
        context for a load without them). */
    bool isLoadingScripts() const noexcept { return loadingScripts; }

    /** Whether elements are being built (a load, an included file, a script's appended
        block): what a data source gives them meanwhile only shows the source's choice. */
    bool isBuilding() const noexcept { return buildDepth > 0; }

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

    /** The script engine that runs the skin's handlers and scripts; none (null) runs nothing. */
    void setScriptRunner (ScriptRunner* runner) noexcept { scriptRunner = runner; }
    ScriptRunner* getScriptRunner() const noexcept { return scriptRunner; }
    void evaluateScriptAsync (const juce::String& script, const juce::String& sourceName);
    void setAliasTranslator (control::AliasTranslator* translator);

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
    /** Whether the style source is loaded: false for one switched off or never seen. */
    bool isStyleFileEnabled (const juce::String& name) const;
    /** Switches a style source on or off for the next style load. */
    void setStyleFileEnabled (const juce::String& name, bool enabled) { styleFileEnabled[name] = enabled; }
    /** In debug mode, what stands for the body in the main window; else null. */
    DebugBodyProxyComponent* getDebugBodyProxy() const noexcept { return debugProxy.get(); }
    LayoutDebugWindow* getDebugWindow() const noexcept { return debugWindow.get(); }
    const juce::StringArray& getLayoutFiles() const noexcept { return layoutFiles; }

    //============================================================================================
    // Building the tree

    void buildBody (const juce::XmlElement* body);

    /** Builds the element's children into the parent at the index (-1: appended); answers the parent. */
    LayoutComponent* buildChildren (const juce::XmlElement& element, LayoutComponent* parent,
                                    std::unordered_map<juce::String, juce::String>& defaultCases, int index, bool shouldRegister);

    /** Enters the component into the indexes. With refresh, its aliases are resolved at once: a
        component registered after the skin loaded (a window built in code) names controls whose
        families registered long before, and no later change of the aliases would resolve them. */
    void registerComponent (LayoutComponent* component, bool refresh = false);
    void unregisterComponent (LayoutComponent* component, bool recursive);

    /** The case shown for each switch. */
    juce::String getSwitchCase (const juce::String& switchId) const;

    /** Hides the switch's shown case and shows the other; nothing when either is not built. */
    void switchCase (const juce::String& switchId, const juce::String& caseId);

    /** The kinds of work posted to the message thread. */
    enum MessageKind
    {
        updateLayoutMessage = 0,
        reapplyClassesMessage,
        invokeMethodMessage,
        addClassMessage,
        removeClassMessage,
        modifyClassesMessage,
        visibilityMessage,
        templateArgumentMessage,
        appendChildMessage,
        appendChildAgainMessage,
        insertBeforeMessage,
        insertAfterMessage,
        removeChildMessage,
        removeAllChildrenMessage
    };

    /** The copied arguments of a tree operation; components are named by id and looked up on the
        message thread. */
    struct TreeOperation
    {
        int kind = 0;
        juce::String id, first, second;
        bool flag1 = false, flag2 = false;
        int number = 0;
    };

    //============================================================================================
    // Script-facing tree operations. Those that name a component by id may be called from any
    // thread: elsewhere they are posted to the message thread, where the id is looked up. The
    // others are message thread only.

    void addClass (const juce::String& id, const juce::String& classes, bool relayout, bool animate);
    void removeClass (const juce::String& id, const juce::String& classes, bool relayout, bool animate);
    void modifyClasses (const juce::String& id, const juce::String& classesToRemove, const juce::String& classesToAdd,
                        bool relayout, bool animate);
    bool hasClass (const juce::String& id, const juce::String& className) const;

    /** Sets the property of the class and restyles every component that uses it. */
    void editStyleClass (const juce::String& className, const juce::String& property, const juce::String& value);

    /** Builds the elements of the XML text after the children of the component, or into its
        parent just before or after it. */
    void appendChild (const juce::String& id, const juce::String& xml);
    void insertBefore (const juce::String& id, const juce::String& xml);
    void insertAfter (const juce::String& id, const juce::String& xml);

    void removeChild (const juce::String& id, int fadeMs);
    void removeAllChildren (const juce::String& id, int fadeMs);

    /** Takes the component out of the tree and deletes it with its children; the root stays. */
    void removeComponent (LayoutComponent* component, int fadeMs);

    void moveComponent (const juce::String& id, const juce::String& parentId, const juce::String& afterId,
                        const juce::String& beforeId);

    /** Any thread; the component must be alive when the call is made. */
    void setComponentVisibility (LayoutComponent* component, bool visible, bool animate);

    /** Every component under the id. Any thread. */
    void setComponentsVisibility (const juce::String& id, bool visible, bool animate);

    /** Hands the command to the component's widget. Off the message thread it is posted; unless
        async (or while a skin loads) the call waits up to invokeTimeoutMs for it to run. True when
        a widget took the command, or, for a call that does not wait, when it was posted. */
    bool invokeMethod (const juce::String& id, const juce::String& method, const juce::String& argument, bool async);
    static constexpr int invokeTimeoutMs = 1000;

    bool isMouseOver (const juce::String& id) const;

    /** True when the values changed something; off the message thread, true once posted. */
    bool setTemplateArgument (const juce::String& id, const juce::String& key, const juce::String& value);

    void registerRequest (Request* request);
    void unregisterRequest (const juce::String& name);
    bool getAnswerFromRequest (const juce::String& name, const juce::String& argument) const;

    /** Gives the component's drop highlight painters the style of the class list, resolved
        against the skin's classes; nothing when it has none. */
    void setDropHighlightClass (LayoutComponent* component, const juce::String& classText);

    /** Reads the attributes of the XML's root element onto every component with the component id
        (or clears them), with its classes. */
    void applyAttributes (const juce::String& componentId, const juce::String& xml);
    void removeAttributes (const juce::String& componentId, const juce::String& xml);

    /** Moves the elements registered under aliases whose family has registered since to their
        addresses, rewriting their address attributes. Call when the aliases changed. */
    void refreshControlAddresses();

    juce::String getActiveTouchbar() const { return {}; }
    void setActiveTouchbar (const juce::String&) {}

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
    void setDesktopLookAndFeel (juce::LookAndFeel* lookAndFeel) noexcept { desktopLookAndFeel = lookAndFeel; }

    /** The components the layout put on the desktop as windows of their own. */
    const juce::OwnedArray<LayoutComponent>& getDesktopComponents() const noexcept { return desktopComponents; }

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

    // SkinManager::Host
    bool loadApplication (SkinSource& source, int skinIndex) override;
    bool reload (int skinIndex, bool keepArguments) override;
    void clearAndUnload() override;

    void loadScriptElements (const juce::XmlElement& element, const juce::String& documentUrl);
    void runElementOnLoad (const juce::String& script);
    void restorePersistentState (LayoutComponent& component) const;
    /** Opens or closes the layout debug window and the body's debug proxy. */
    void setDebugMode (bool debug);
    /** Makes the body the main window's content (through the debug proxy in debug mode). */
    void showBody (juce::Component* body);

    /** Parses a document read through the skin source, which wrote every "+" as "%2B" for the
        "source" URLs: everywhere else (scripts, texts, styles) the "+" is given back. */
    static std::unique_ptr<juce::XmlElement> parseSourceDocument (const juce::String& text, juce::String& error);

    static constexpr int numAddressKinds = 9;
    static constexpr int mouseDragAddressKind = 8;
    static juce::StringArray addressesOf (const LayoutComponent& component, int kind);
    static juce::StringArray dragAddressesOf (const LayoutComponent& component);
    static void updateAddressAttribute (LayoutComponent& component, int kind, const juce::String& alias, const juce::String& address);

    /** Off the message thread, posts the operation and answers true; on it, false. */
    bool postElsewhere (const TreeOperation& operation);
    bool postComponentElsewhere (int kind, LayoutComponent* component, bool flag1, bool flag2);
    void addClassTo (LayoutComponent& component, const juce::String& classes, bool relayout, bool animate);
    void removeClassFrom (LayoutComponent& component, const juce::String& classes, bool relayout, bool animate);
    void takeBackDesktopChildren (LayoutComponent& parent);
    void layoutDesktopWindows (int stamp, bool animate, bool force);
    void placeOnDesktop (LayoutComponent& component, LayoutComponent* parent, int stamp);
    void deleteDesktopComponents();
    void keepWindowBounds (LayoutComponent& component);
    bool runTreeOperation (const TreeOperation& operation);
    void handleTreeMessage (const vice::MessageListener::Message& message);
    void restyle (LayoutComponent& component, bool notify);
    void layoutFromAncestor (LayoutComponent& component, bool animate);
    void buildXmlInto (LayoutComponent& parent, const juce::String& xml, int index);
    void insertXml (const juce::String& id, const juce::String& xml, int offset);
    void handOverSharedWidgets (LayoutComponent& shown, LayoutComponent& next, const juce::String& switchId);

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
    ScriptRunner* scriptRunner = nullptr;
    SkinSource* skinSource = nullptr;
    juce::Component* mainWindow = nullptr;
    std::unique_ptr<LayoutComponent> screenComponent;
    juce::OwnedArray<LayoutComponent> desktopComponents;
    juce::Array<juce::Component::SafePointer<juce::Component>> desktopParents;
    juce::LookAndFeel* desktopLookAndFeel = nullptr;
    std::unique_ptr<LayoutComponent> root;
    std::unique_ptr<LayoutComponentFactory> factory;
    std::unique_ptr<DataSourceRegistrar> dataSourceRegistrar;
    std::unique_ptr<InternalSettings> skinParameters;
    bool withActions = false;
    bool loadingScripts = false;
    /** Element onLoad scripts met while a skin loads wait for its head scripts. */
    juce::StringArray pendingElementOnLoads;

    juce::String bodyOnLoadScript;
    juce::String currentSourceName;
    StyleClassMap styleClasses;
    juce::StringArray styleClassNames;
    std::unordered_map<juce::String, juce::String> switchCases;
    juce::StringArray layoutFiles;
    juce::StringArray styleFiles;
    std::map<juce::String, bool> styleFileEnabled;
    std::unique_ptr<LayoutDebugWindow> debugWindow;
    std::unique_ptr<DebugBodyProxyComponent> debugProxy;
    juce::StringArray inclusionStack;
    int buildDepth = 0;
    bool inclusionLimitReported = false;

    std::multimap<juce::String, Request*> requests;

    bool skinLoaded = false;
    bool reloading = false;
    std::atomic<bool> loading { false };

    JUCE_DECLARE_NON_COPYABLE (LayoutManager)
};

} // namespace maquillage
