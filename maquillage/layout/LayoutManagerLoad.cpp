/*
 * Loads, reloads and clears a skin, and keeps the layout in step when watched components move,
 * change size or die. loadApplication works in a fixed order: style classes, the body, the head's
 * scripts, the queued onLoad scripts, the listeners and a last layout. reload checks that the new
 * text parses before it clears anything, then hands over to loadApplication. The head functions
 * fill styleClasses, against which components resolve their class names. The flags loading,
 * reloading and loadingScripts tell the other methods which phase is running.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/ElementConditions.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/lookandfeel/LookAndFeelCatalog.h"
#include "maquillage/scripting/DataSourceRegistry.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSource.h"

namespace maquillage
{

//==============================================================================================
// Loading

int LayoutManager::loadApplication (SkinSource* source, bool styles, bool scripts, bool layout)
{
    return loadApplication (source, source != nullptr ? source->getSelectedSkinIndex() : -1, styles, scripts, layout);
}

// The three flags choose which parts are loaded; parts left out keep what the previous load set
// up, unless clear has removed it. The result is loadFailed when the source is null, its text is
// empty or the text does not parse.
int LayoutManager::loadApplication (SkinSource* source, int skinIndex, bool styles, bool scripts, bool layout,
                                    const SkinArguments* savedArguments)
{
    loading = true;
    loadingScripts = scripts;
    // The guard also covers the early returns, so a failed load never leaves the loading flag set
    // or old onLoad scripts in the queue.
    const juce::ScopeGuard endLoading { [this] { loading = false; loadingScripts = false; pendingElementOnLoads.clear(); } };

    if (source != nullptr && savedArguments != nullptr)
        source->setArguments (*savedArguments);

    screenComponent = std::make_unique<LayoutComponent> (nullptr, nullptr, nullptr, true);
    const auto now = (int) juce::Time::getMillisecondCounter();

    // Without a main display the screen's size is not written, but its position and size still get
    // their stamps below.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
    {
        screenComponent->displayedStyle.width.setValue (display->totalArea.getWidth());
        screenComponent->displayedStyle.height.setValue (display->totalArea.getHeight());
    }

    for (auto* position : { &screenComponent->displayedStyle.x, &screenComponent->displayedStyle.y,
                            &screenComponent->displayedStyle.width, &screenComponent->displayedStyle.height })
        position->setStamp (now);

    preventLayoutUpdate = true;
    skinSource = source;
    notifyWillLoad();
    SkinManager::getInstance().setSource (source, skinIndex);

    const auto text = source != nullptr ? source->getApplicationText() : juce::String();

    if (text.isEmpty())
        return loadFailed;

    juce::String error;
    const auto main = parseSourceDocument (text, error);

    if (main == nullptr)
    {
        DeveloperConsole::getInstance().log ("Skin root, " + error, DeveloperConsole::error);
        return loadFailed;
    }

    // The empty name stands for the main document itself. buildIncludedFile counts this entry when
    // it checks the number of inclusions.
    layoutFiles.add ({});
    inclusionLimitReported = false;
    const auto* head = main->getChildByName ("head");

    // The whole document is passed and not just its head, so style elements inside the body are
    // read as well. This has to precede buildBody, whose elements copy their values from the
    // classes loaded here.
    if (head != nullptr && styles)
        loadHead (*main, "application", true, false);

    // With styles but no layout the existing components stay, and only their classes are resolved
    // again.
    if (layout)
        buildBody (main->getChildByName ("body"));
    else if (styles)
        restyleRoot();

    auto* actions = getGuiActionManager();

    // A load without scripts keeps the running skin's script context and handlers.
    if (scripts)
    {
        // This platform's name, as the skin's conditions answer it; it also makes the script
        // context, which a skin without a head needs for its onLoad.
        if (actions != nullptr)
            actions->executeSkinScript ("var operating_system = 'linux';", "env");

        if (head != nullptr)
            loadHead (*head, "application", false, true);

        // Element onLoad scripts call the head's functions, so they run once those are defined.
        for (const auto& script : pendingElementOnLoads)
            evaluateScriptAsync (script, "onLoad");
    }

    skinLoaded = true;
    notifyLoaded();
    preventLayoutUpdate = false;

    // A load without scripts does not run the body's onLoad, even if buildBody has just stored a
    // new one.
    if (scripts && bodyOnLoadScript.isNotEmpty())
        evaluateScript (bodyOnLoadScript, "onLoad");

    // The states come back through the control centre's thread, after the handler registrations
    // that onLoad posted from the script thread.
    if (actions != nullptr)
        actions->broadcastStatesAndSettings();

    if (root != nullptr)
        updateLayout (root.get(), false, false, true, (int) juce::Time::getMillisecondCounter());

    return loaded;
}

// Returns true on failure, the reverse of what a reader may expect. A call made while a reload is
// running does nothing and returns false.
bool LayoutManager::reload (bool styles, bool scripts, bool layout, int skinIndex, bool keepSourceArguments)
{
    if (reloading)
        return false;

    auto& skinManager = SkinManager::getInstance();
    // The skin manager's source: it forgets a source deleted elsewhere.
    auto* source = skinManager.getSkinSource();

    // The previous tree and its scripts stay until the new document is known to be good, so a
    // broken edit never leaves the performer without an interface.
    const auto text = source != nullptr ? source->getApplicationText() : juce::String();
    juce::String error;

    // This parse is only a test and its result is thrown away; loadApplication parses the text
    // again. Past this point the source cannot be null, since a null source gives an empty text.
    if (text.isEmpty() || parseSkinDocument (text, error) == nullptr)
    {
        DeveloperConsole::getInstance().log ("Skin root, not reloaded: the document is empty or does not parse", DeveloperConsole::error);
        return true;
    }

    reloading = true;
    loadingScripts = scripts;
    skinSource = source;
    notifyWillLoad();

    // A copy, taken before anything is cleared, so that loadApplication can put the same arguments
    // back when the caller wants them kept.
    const auto arguments = source->getArguments();

    // -1 means the skin selected now. It has to be read before clear, which sets the selected
    // index to -1.
    if (skinIndex == -1)
        skinIndex = skinManager.getSelectedSkinIndex();

    if (layout && root != nullptr)
    {
        root->removeComponentListener (this);
        unregisterComponent (root.get(), true);
        root.reset();
    }

    // Emptied so that edited files are read again instead of coming from the cache. The source
    // itself is kept in the clear below, because the load that follows uses it.
    source->clearTemplateCache();
    clear (styles, scripts, layout, false);
    const auto failed = loadApplication (source, skinIndex, styles, scripts, layout, keepSourceArguments ? &arguments : nullptr) != loaded;
    setAliasTranslator (aliasTranslator);
    reloading = false;
    return failed;
}

// Each flag empties one part, but some steps happen whatever the flags: animations stop, switch
// cases are forgotten, the selected skin index goes to -1 and the screen component is deleted.
void LayoutManager::clear (bool styles, bool scripts, bool layout, bool releaseSource)
{
    // False leaves the animated components where they are instead of moving them to their final
    // positions.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    switchCases.clear();

    if (factory != nullptr)
        factory->resetExternalComponents();

    // styleFileEnabled is not emptied here, so a style file that was switched off is still off
    // after a reload, when loadStyleElement looks it up.
    if (styles)
    {
        styleClassNames.clear();
        styleClasses.clear();
        styleFiles.clear();
        LookAndFeelCatalog::getInstance().clear();
    }

    if (scripts)
    {
        if (auto* actions = getGuiActionManager())
            actions->reset();

        // The lists the skin's scripts made go with them: the next skin makes its own.
        if (auto* registry = DataSourceRegistry::getInstanceWithoutCreating())
            registry->removeSkinDataSources();
    }

    if (layout)
    {
        deleteDesktopComponents();
        clearIndexes();
        // Emptying this list also restarts the count that limits inclusions.
        layoutFiles.clear();
    }

    juce::ImageCache::releaseUnusedImages();

    // Asks only for an existing manager, so that clearing does not create one.
    if (auto* skinManager = SkinManager::getInstanceWithoutCreating())
    {
        if (releaseSource)
        {
            skinManager->unloadSource();
            skinSource = nullptr;
        }

        skinManager->setSelectedSkinIndex (-1);
    }

    screenComponent.reset();
    skinLoaded = false;
}

// Replaces "%2B" with "+" in texts and attributes, so "1 %2B 2" becomes "1 + 2". A source
// attribute is left as written because it is a URL, where the escape still has a meaning:
// "module.xml?sum=1%2B2" stays unchanged.
std::unique_ptr<juce::XmlElement> LayoutManager::parseSourceDocument (const juce::String& text, juce::String& error)
{
    auto document = parseSkinDocument (text, error);
    // A list of pending elements takes the place of recursion, so deep nesting does not use up the
    // call stack in this walk. A failed parse puts a null in the list, which ends the loop at
    // once, and null is returned with the error.
    std::vector<juce::XmlElement*> pending { document.get() };

    while (! pending.empty() && pending.back() != nullptr)
    {
        auto* element = pending.back();
        pending.pop_back();

        if (element->isTextElement())
            element->setText (element->getText().replace ("%2B", "+"));

        for (int i = 0; i < element->getNumAttributes(); ++i)
            if (const auto& name = element->getAttributeName (i); name != "source")
                element->setAttribute (name, element->getAttributeValue (i).replace ("%2B", "+"));

        for (auto* child : element->getChildIterator())
            pending.push_back (child);
    }

    return document;
}

//==============================================================================================
// The head

namespace LayoutManagerLoadHelpers
{

bool isScriptEnabled (const juce::XmlElement& script)
{
    return ! script.getBoolAttribute ("disabled", false) && isElementEnabled (script);
}

} // namespace LayoutManagerLoadHelpers

using namespace LayoutManagerLoadHelpers;

// The document's URL serves only to name the scripts written inline; a script with a source is
// named after that source.
void LayoutManager::loadHead (const juce::XmlElement& element, const juce::String& documentUrl, bool styles, bool scripts)
{
    if (styles)
        loadStyleElements (element);

    if (scripts)
        loadScriptElements (element, documentUrl);

    if (styles && skinSource != nullptr)
        LookAndFeelCatalog::getInstance().loadFromHead (element, *skinSource);
}

// Puts the previous name back afterwards, so the caller's remaining style elements are still
// recorded under their own document.
void LayoutManager::loadStyleElementsAs (const juce::XmlElement& element, const juce::String& sourceName)
{
    const auto previous = currentSourceName;
    currentSourceName = sourceName;
    loadStyleElements (element);
    currentSourceName = previous;
}

// Walks the whole subtree and not only direct children, so styles are found at any depth. It calls
// itself for each element that is not a style, hence the name is added only if absent.
void LayoutManager::loadStyleElements (const juce::XmlElement& element)
{
    styleFiles.addIfNotAlreadyThere (currentSourceName);
    styleFileEnabled[currentSourceName] = true;

    for (auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("style"))
        {
            if (isElementEnabled (*child))
                loadStyleElement (*child);
        }
        else if (! child->isTextElement())
        {
            // Scripts met here run only when a script context exists already, and never in a load
            // that leaves the running scripts alone.
            if (child->hasTagName ("script") && isScriptEnabled (*child) && (loadingScripts || ! loading))
                evaluateScript (child->getAllSubText(), currentSourceName);

            loadStyleElements (*child);
        }
    }
}

// Scripts that are direct children run in document order. Other children go to loadStyleElements,
// which means that styles can be read here even when the caller asked only for scripts.
void LayoutManager::loadScriptElements (const juce::XmlElement& element, const juce::String& documentUrl)
{
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (! child->hasTagName ("script"))
        {
            loadStyleElements (*child);
            continue;
        }

        if (! isScriptEnabled (*child))
            continue;

        auto name = documentUrl;
        auto text = child->getAllSubText();

        // A source replaces the inline text altogether, even when it yields nothing.
        if (child->hasAttribute ("source"))
        {
            // Read through the source, which keeps the path inside the skin and fills in the
            // template arguments of the URL's query.
            name = child->getStringAttribute ("source");
            text = skinSource != nullptr ? skinSource->loadTemplate (name) : juce::String();
        }

        if (auto* actions = getGuiActionManager())
            actions->executeSkinScript (text, name);

        loadStyleElements (*child);
    }
}

// The classes come either from the element itself or, when its source can be read, from the first
// style element in that file's head. If the file cannot be read, the element's own definitions are
// used; if the file has no such head or style, it adds no classes.
void LayoutManager::loadStyleElement (const juce::XmlElement& style)
{
    const juce::XmlElement* classHolder = &style;
    std::unique_ptr<juce::XmlElement> file;

    if (style.hasAttribute ("source"))
    {
        const auto path = style.getStringAttribute ("source");
        juce::String error;
        file = readDocument (path, error);

        if (file != nullptr)
        {
            // A state remembered for this path wins over the element's enable attribute, which
            // counts only the first time the file is met. Without either, the file is enabled.
            const auto known = styleFileEnabled.find (path);
            const auto enabled = known != styleFileEnabled.end() ? known->second : style.getBoolAttribute ("enable", true);

            if (! enabled)
            {
                // Still listed, so that the debug window can switch it back on.
                styleFiles.addIfNotAlreadyThere (path);
                styleFileEnabled[path] = false;
                return;
            }

            auto* head = file->getChildByName ("head");
            classHolder = head != nullptr ? head->getChildByName ("style") : nullptr;
            styleFiles.addIfNotAlreadyThere (path);
            styleFileEnabled[path] = true;
        }
        else if (error.isNotEmpty())
        {
            DeveloperConsole::getInstance().log (path + ", " + error, DeveloperConsole::error);
        }
    }

    if (classHolder != nullptr)
    {
        for (auto* definition : classHolder->getChildIterator())
        {
            if (definition->isTextElement())
                continue;

            StyleClass styleClass;
            styleClass.setProperties (*definition);
            addStyleClass (styleClass);
        }
    }

    // Inheritance is worked out again over the whole class table after each style element, not
    // just over the classes added now. Style elements nested in this one are loaded after that.
    applyClassInheritance (styleClasses, styleClassNames);
    loadStyleElements (style);
}

// A later class with the same name replaces the earlier style entirely; the two are not merged.
// The table is keyed by the hash of the name, and the name is stored beside the style.
void LayoutManager::addStyleClass (const StyleClass& styleClass)
{
    styleClassNames.add (styleClass.name);
    auto& entry = styleClasses[styleClass.name.hashCode64()];
    entry.name = styleClass.name;
    entry.style = styleClass.style;
}

void LayoutManager::applyClasses (LayoutComponentStyle& style, const juce::String& classText) const
{
    style.applyClassNames (classText, styleClasses, true);
}

// The new style is built from the root's class names alone. A size that sizeRoot took from the
// window is therefore dropped from describedStyle, and if the classes do not give both width and
// height, the window and the root keep their present bounds.
void LayoutManager::restyleRoot()
{
    if (root == nullptr)
        return;

    auto* behaviour = ComponentAdditionalBehaviour::of (root->getHostedComponent());

    if (behaviour == nullptr)
        return;

    LayoutComponentStyle style;
    style.applyClassList (root->describedStyle.classes, styleClasses, true);
    root->describedStyle = style;

    const auto width = juce::jmax (0, style.width.getValue());
    const auto height = juce::jmax (0, style.height.getValue());

    if (style.width.isSet() && style.height.isSet())
    {
        centreMainWindow (width, height);
        root->setBounds (0, 0, width, height);
    }

    behaviour->applyStyle (style, skinSource, true);

    for (int i = 0; i < root->getNumLayoutChildren(); ++i)
        reapplyClasses (dynamic_cast<LayoutComponent*> (root->getLayoutChild (i)), true);
}

// Ends at once when postComponentElsewhere takes the call over. A child that is not a
// LayoutComponent arrives as null from the casts below and is skipped, which is why the callers do
// not test for it.
void LayoutManager::reapplyClasses (LayoutComponent* component, bool recursive)
{
    if (component == nullptr || postComponentElsewhere (reapplyClassesMessage, component, recursive, false))
        return;

    if (auto* behaviour = ComponentAdditionalBehaviour::of (component->getHostedComponent()))
    {
        auto& style = component->describedStyle;
        // The old values are unset before the class names are resolved again, as a property that a
        // class no longer sets could otherwise linger.
        style.unsetAll (style.classes.isEmpty());
        style.resolveClasses (styleClasses);
        behaviour->applyStyle (style, skinSource, true);
    }

    if (recursive)
        for (int i = 0; i < component->getNumLayoutChildren(); ++i)
            reapplyClasses (dynamic_cast<LayoutComponent*> (component->getLayoutChild (i)), true);
}

//==============================================================================================
// Watched components

void LayoutManager::componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized)
{
    // One time is used for the stamps and the layout update, so that they belong to the same
    // change. For the root only a new size matters; a move alone is ignored.
    const auto now = (int) juce::Time::getMillisecondCounter();

    if (&component == root.get())
    {
        if (! wasResized)
            return;

        root->displayedStyle.width.setValue (root->getWidth());
        root->displayedStyle.height.setValue (root->getHeight());
        root->displayedStyle.width.setStamp (now);
        root->displayedStyle.height.setStamp (now);
        updateWholeLayout (now, false);
        return;
    }

    // The enclosing layout component is tried first, because a component inside it, such as the
    // one it hosts, is watched on its behalf. The component itself counts only when no layout
    // component surrounds it.
    auto* layoutComponent = component.findParentComponentOfClass<LayoutComponent>();

    if (layoutComponent == nullptr)
        layoutComponent = dynamic_cast<LayoutComponent*> (&component);

    if (layoutComponent == nullptr || ! (wasMoved || wasResized))
        return;

    if (desktopComponents.contains (layoutComponent) && layoutComponent->describedStyle.isOnDesktop.getValue() == 1)
        keepWindowBounds (*layoutComponent);

    if (wasResized)
    {
        layoutComponent->displayedStyle.width.setValue (layoutComponent->getWidth());
        layoutComponent->displayedStyle.height.setValue (layoutComponent->getHeight());
        layoutComponent->displayedStyle.width.setStamp (now);
        layoutComponent->displayedStyle.height.setStamp (now);
    }

    updateLayout (layoutComponent, false, false, false, now);
}

void LayoutManager::componentVisibilityChanged (juce::Component& component)
{
    if (&component == mainWindow)
        updateWholeLayout ((int) juce::Time::getMillisecondCounter(), false);
}

// Drops the manager's pointers to a component that is already being destroyed. The root's
// unique_ptr has to let go without deleting, since a reset would destroy the same object twice.
void LayoutManager::componentBeingDeleted (juce::Component& component)
{
    // A window deleted by anyone but the manager must not be deleted again. (The component is only a
    // juce::Component by now: its address is compared.)
    for (int i = desktopComponents.size(); --i >= 0;)
    {
        if (static_cast<juce::Component*> (desktopComponents.getUnchecked (i)) == &component)
        {
            // False removes the entry without deleting the object. desktopParents runs parallel to
            // this array, so the same index goes from both.
            desktopComponents.remove (i, false);
            desktopParents.remove (i);
            return;
        }
    }

    if (&component == mainWindow)
    {
        // Cleared so that later checks for a main window, as in centreMainWindow and sizeRoot,
        // find none.
        mainWindow = nullptr;
        return;
    }

    if (&component != root.get())
        return;

    // The root dies with its window while the program runs on: its indexes must not outlive it.
    if (! loading && ! reloading)
    {
        // Styles and scripts stay; only the layout is cleared. The source is released only if the
        // skin manager reports that another one is current.
        auto* skinManager = SkinManager::getInstanceWithoutCreating();
        clear (false, false, true, skinManager != nullptr && skinManager->isOtherSourceCurrent());
    }

    (void) root.release();
}

} // namespace maquillage
