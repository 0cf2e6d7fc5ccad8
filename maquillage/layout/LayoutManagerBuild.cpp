/*
 * Turns the body of a parsed skin document into a tree of components. buildBody makes and sizes
 * the root, then buildChildren and buildElement call each other down the element tree, while
 * buildIncludedFile puts the body of another document in the place of the element that names it.
 * buildDepth, inclusionStack and layoutFiles bound that recursion. Styles have to be loaded before
 * a build, since class names are resolved as each element is made. The id listing at the end
 * follows inclusions too, but reads the documents afresh and creates no component.
 */
#include "maquillage/widgets/DeveloperConsole.h"
#include "maquillage/layout/ElementAttributes.h"
#include "maquillage/layout/HighlightClasses.h"
#include "maquillage/scripting/DataSourceBinding.h"
#include "maquillage/layout/ElementConditions.h"
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/GuiActionManager.h"
#include "maquillage/scripting/SkinSource.h"
#include "maquillage/scripting/SkinUrl.h"

#include "control/ControlCenter.h"

namespace maquillage
{

namespace LayoutManagerBuildHelpers
{

// buildChildren makes no component for elements with these tags; the build and the id listing both
// skip them with everything inside them.
bool isReadByItsParent (const juce::String& tag)
{
    return tag == "option" || tag == "param" || tag == "popover" || tag == "pad-pin" || tag == "placeholderButton"
           || tag == "contentBlock";
}

bool isBuilt (const juce::XmlElement& element)
{
    return ! isReadByItsParent (element.getTagName()) && ! element.getBoolAttribute ("disabled", false)
           && isElementEnabled (element);
}

// Only a text node that comes first counts: " Play " followed by a child element gives "Play", but
// the same text after a child element gives an empty string.
juce::String firstText (const juce::XmlElement& element)
{
    auto* first = element.getFirstChildElement();

    if (first == nullptr || ! first->isTextElement())
        return {};

    return first->getText().trimCharactersAtStart (" \t\r\n").trimCharactersAtEnd (" \t\r\n");
}

void logError (const juce::String& text)
{
    DeveloperConsole::getInstance().log (text, DeveloperConsole::error);
}

} // namespace LayoutManagerBuildHelpers

// A null result with an empty error means there was nothing to read; callers log a failure only
// when the error has text.
std::unique_ptr<juce::XmlElement> LayoutManager::readDocument (const juce::String& path, juce::String& error) const
{
    error = {};

    if (skinSource == nullptr)
        return {};

    // The reference is a URL: a document included with arguments ("module.xml?{{name}}=1") has
    // each argument's name replaced by its value, so that one file can stand for many elements.
    const auto text = skinSource->loadTemplate (path);

    if (text.isEmpty())
        return {};

    return parseSourceDocument (text, error);
}

//==============================================================================================
// The body

void LayoutManager::buildBody (const juce::XmlElement* body)
{
    if (body == nullptr)
        return;

    LayoutComponentStyle style;

    if (body->hasAttribute ("class"))
        applyClasses (style, body->getStringAttribute ("class"));

    bodyOnLoadScript = body->getStringAttribute ("onLoad");

    if (root != nullptr)
    {
        // The listener comes off first, so the old root's deletion is not reported to
        // componentBeingDeleted. Unregistering needs the component still alive, so it precedes the
        // reset.
        root->removeComponentListener (this);
        unregisterComponent (root.get(), true);
        root.reset();
    }

    auto* actions = getGuiActionManager();
    root = getComponentFactory().createLayoutComponent ("body", "body", {}, style, skinSource, actions, nullptr);

    if (actions != nullptr)
        actions->listenTo (*root);

    root->isRoot = true;
    root->setName ("body");
    registerComponent (root.get());
    root->describedStyle = style;

    // Comes before the displayed size is set, because sizeRoot may write the window's size into
    // describedStyle, which the lines below copy under one time stamp.
    sizeRoot (root->describedStyle);

    const auto now = (int) juce::Time::getMillisecondCounter();
    root->displayedStyle.width.setValue (root->describedStyle.width.getValue());
    root->displayedStyle.height.setValue (root->describedStyle.height.getValue());
    root->displayedStyle.width.setStamp (now);
    root->displayedStyle.height.setStamp (now);

    showBody (root.get());

    std::unordered_map<juce::String, juce::String> defaultCases;
    buildChildren (*body, root.get(), defaultCases, -1, true);
    // Listening starts only now, so the resize in sizeRoot does not set off a layout of a
    // half-made tree.
    root->addComponentListener (this);
    layoutChildren (0, root.get(), true, false, false);

    // Default cases are applied only after the first layout. With cases "a" and "b" in that order
    // and "b" the default, the build records "a" as current and hides "b"; here "a" differs from
    // "b", so switchCase is called.
    for (const auto& [switchId, caseId] : defaultCases)
        if (getSwitchCase (switchId) != caseId)
            switchCase (switchId, caseId);
}

// Searches depth first, from the last child to the first, and goes through plain components too,
// so a layout component nested below one is still found. Null when no component carries both ids.
LayoutComponent* LayoutManager::findSwitchCase (juce::Component& parent, const juce::String& switchId, const juce::String& caseId) const
{
    for (int i = parent.getNumChildComponents(); --i >= 0;)
    {
        auto* child = parent.getChildComponent (i);

        if (auto* layoutChild = dynamic_cast<LayoutComponent*> (child);
            layoutChild != nullptr && layoutChild->switchId == switchId && layoutChild->switchCaseId == caseId)
            return layoutChild;

        if (auto* found = findSwitchCase (*child, switchId, caseId))
            return found;
    }

    return nullptr;
}

void LayoutManager::centreMainWindow (int width, int height)
{
    if (mainWindow == nullptr)
        return;

    // The toolkit centres a window on the main display, which a machine without a screen lacks.
    if (mainWindow->getParentComponent() == nullptr && juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        mainWindow->setSize (width, height);
    else
        mainWindow->centreWithSize (width, height);
}

// Either the body sizes the window or the window sizes the body. The body decides only when it
// gives both dimensions: with a width of 800 and no height, the window's size is used for both and
// the 800 is overwritten. The root must already exist.
void LayoutManager::sizeRoot (LayoutComponentStyle& style)
{
    if (style.width.isSet() && style.height.isSet())
    {
        const auto width = juce::jmax (0, style.width.getValue());
        const auto height = juce::jmax (0, style.height.getValue());

        centreMainWindow (width, height);
        root->setBounds (0, 0, width, height);
        return;
    }

    if (mainWindow == nullptr)
        return;

    auto width = mainWindow->getWidth();
    auto height = mainWindow->getHeight();

    // Only the missing dimension gets a default: a window of 0 by 600 becomes 1280 by 600.
    if (width == 0 || height == 0)
    {
        width = width == 0 ? 1280 : width;
        height = height == 0 ? 720 : height;
        mainWindow->setSize (width, height);
    }

    root->setBounds (0, 0, width, height);
    style.width.setValue (width);
    style.height.setValue (height);
}

//==============================================================================================
// Elements

LayoutComponent* LayoutManager::buildChildren (const juce::XmlElement& element, LayoutComponent* parent,
                                               std::unordered_map<juce::String, juce::String>& defaultCases, int index,
                                               bool shouldRegister)
{
    using namespace LayoutManagerBuildHelpers;

    // The check stands before the increment, so this early return leaves the counter balanced.
    // Bodies of included documents pass through here as well and count towards the same depth.
    if (buildDepth >= maxBuildDepth)
    {
        logError ("Skin elements nested too deeply in " + element.getTagName() + ", not built");
        return parent;
    }

    ++buildDepth;

    for (auto* child : element.getChildIterator())
    {
        if (! isBuilt (*child))
            continue;

        // Stays false when the source could not be read, and the element is then built as an
        // ordinary one. A refused inclusion sets it to true, so nothing is built in its place.
        bool built = false;

        if (child->hasAttribute ("source"))
            buildIncludedFile (child->getStringAttribute ("source"), *child, parent, defaultCases, built);

        if (! built)
        {
            buildElement (*child, parent, defaultCases, index, shouldRegister);

            // A negative index means append and stays as it is. Otherwise the insertion point
            // moves on to keep document order: starting at 2, siblings go in at 2, 3 and 4.
            if (index >= 0)
                ++index;
        }
    }

    --buildDepth;
    return parent;
}

void LayoutManager::buildIncludedFile (const juce::String& path, const juce::XmlElement& element, LayoutComponent* parent,
                                       std::unordered_map<juce::String, juce::String>& defaultCases, bool& built)
{
    using namespace LayoutManagerBuildHelpers;

    // A file that includes itself, directly or not, would build forever, whatever arguments it
    // passes itself; one that includes another many times at each of many levels, for as long as
    // the universe lasts.
    const auto file = SkinUrl::parse (path).path;

    if (inclusionStack.contains (file))
    {
        logError ("Skin inclusion refused, it would loop: " + path);
        built = true;
        return;
    }

    // The stack bounds the nesting, layoutFiles the total. That list also holds the entry
    // loadApplication adds for the main document, hence > and not >=: with a limit of 3, the third
    // inclusion sees a size of 3 and passes, the fourth sees 4 and is refused.
    if (inclusionStack.size() >= maxInclusionDepth || layoutFiles.size() > maxInclusions)
    {
        if (! inclusionLimitReported)
            logError ("Skin inclusions refused from " + path + " on: too many");

        inclusionLimitReported = true;
        built = true;
        return;
    }

    juce::String error;
    const auto document = readDocument (path, error);

    if (document == nullptr)
    {
        if (error.isNotEmpty())
            logError (path + ", " + error);

        return;
    }

    // Once the file is read, the including element contributes nothing more: its other attributes
    // and its children give way to the children of the file's body.
    juce::ignoreUnused (element);
    built = true;
    layoutFiles.add (path);
    // Pushed before the head and body are processed, so nested inclusions are checked against it,
    // and removed afterwards, so that a later sibling may include the same file again.
    inclusionStack.add (file);

    // The included head comes before the body, whose elements look up the classes it defines.
    if (auto* head = document->getChildByName ("head"))
        loadHead (*head, path, true, true);

    if (auto* body = document->getChildByName ("body"))
        buildChildren (*body, parent, defaultCases, -1, true);

    inclusionStack.removeString (file);
}

void LayoutManager::buildElement (const juce::XmlElement& element, LayoutComponent* parent,
                                  std::unordered_map<juce::String, juce::String>& defaultCases, int index, bool shouldRegister)
{
    using namespace LayoutManagerBuildHelpers;

    const auto id = element.getStringAttribute ("id");
    const auto text = firstText (element);

    LayoutComponentStyle style;

    if (element.hasAttribute ("class"))
        applyClasses (style, element.getStringAttribute ("class"));

    juce::String switchId, caseId;

    if (element.hasAttribute ("switchId"))
    {
        switchId = element.getStringAttribute ("switchId");
        caseId = element.getStringAttribute ("switchCaseId");

        // The first case met for a switch becomes the current one, unless switchCases already has
        // an entry; elements of any other case start hidden.
        if (switchCases.find (switchId) == switchCases.end())
            switchCases[switchId] = caseId;

        // If several cases claim to be the default, the last one in the document wins.
        if (element.getBoolAttribute ("defaultCase", false))
            defaultCases[switchId] = caseId;

        if (switchCases[switchId] != caseId)
            style.visible.setValue (false);
    }

    auto* actions = getGuiActionManager();
    auto component = getComponentFactory().createLayoutComponent (element.getTagName(), id, text, style, skinSource, actions, &element);

    // An element for which the factory makes nothing is dropped with its whole subtree, and its
    // onLoad is not run.
    if (component == nullptr)
        return;

    component->switchId = switchId;
    component->switchCaseId = caseId;
    component->setName (id);
    component->describedStyle = style;
    restorePersistentState (*component);
    applyElementAttributes (*component, element);
    component->dataSourceBinding = DataSourceBinding::bind (ComponentAdditionalBehaviour::of (component->getHostedComponent()), component->dataSourceUri);
    pushCurrentControlValues (*component);
    applyHighlightClasses (*component, element, skinSource, styleClasses);

    if (actions != nullptr)
        actions->listenTo (*component);

    // The unique_ptr gives the component up, since addChildComponent takes a plain pointer. That
    // call also leaves the visibility alone, so a hidden switch case is not shown by being added.
    auto* built = component.release();
    parent->addChildComponent (built, index);
    built->notifyAddedToLayout();

    if (shouldRegister)
        registerComponent (built);

    buildChildren (element, built, defaultCases, -1, shouldRegister);

    // Runs after the subtree is built, so the onLoad of an inner element comes before that of the
    // element around it.
    if (element.hasAttribute ("onLoad"))
        runElementOnLoad (element.getStringAttribute ("onLoad"));
}

// During a load the script only waits in a queue, which loadApplication works through in order or,
// when loading without scripts, throws away.
void LayoutManager::runElementOnLoad (const juce::String& script)
{
    if (loading)
        pendingElementOnLoads.add (script);
    else
        evaluateScript (script, "onLoad");
}

void LayoutManager::pushCurrentControlValues (LayoutComponent& component)
{
    auto* behaviour = ComponentAdditionalBehaviour::of (component.getHostedComponent());

    if (behaviour == nullptr || aliasTranslator == nullptr)
        return;

    for (const auto& text : component.controlAddresses)
    {
        control::ControlAddress address;

        // An address that does not parse, or lies in the application space, is reported and
        // skipped; the remaining addresses are still handled.
        if (! parseAddress (text, address) || address.getSpace() == control::ControlAddress::applicationSpace)
        {
            DeveloperConsole::getInstance().log ("Using unregistered control: " + text, DeveloperConsole::warning);
            continue;
        }

        control::ControlValue value;

        if (auto* centre = control::ControlCenter::getInstance(); centre != nullptr && centre->getControlValue (address, value))
            behaviour->setControlValue (address, value);
    }
}

//==============================================================================================
// Element ids

juce::StringArray LayoutManager::getSkinElementIds() const
{
    // Works from the document text and not from the built tree, so no build is needed first. The
    // list may hold duplicates.
    juce::StringArray ids;

    if (skinSource == nullptr)
        return ids;

    juce::String error;
    const auto main = parseSkinDocument (skinSource->getApplicationText(), error);

    if (main == nullptr)
        return ids;

    if (auto* body = main->getChildByName ("body"))
    {
        if (body->hasAttribute ("id"))
            ids.add (body->getStringAttribute ("id"));

        juce::StringArray inclusions;
        int reads = 0;
        collectElementIds (*body, ids, inclusions, reads);
    }

    return ids;
}

// A readable included file replaces the element that names it, so that element's own id is left
// out. The disabled attribute and the conditions are not tested here, so ids of elements that the
// build would skip are listed as well.
void LayoutManager::collectElementIds (const juce::XmlElement& element, juce::StringArray& ids, juce::StringArray& inclusions,
                                       int& reads) const
{
    using namespace LayoutManagerBuildHelpers;

    for (auto* child : element.getChildIterator())
    {
        if (isReadByItsParent (child->getTagName()))
            continue;

        const auto path = child->getStringAttribute ("source");
        const auto file = SkinUrl::parse (path).path;

        if (path.isNotEmpty() && ! inclusions.contains (file) && inclusions.size() < maxInclusionDepth && reads < maxInclusions)
        {
            juce::String error;
            // Counted before the read, so failed reads use up the limit too. The count is passed
            // by reference and covers the whole walk, not one branch.
            ++reads;

            if (const auto included = readDocument (path, error))
            {
                inclusions.add (file);

                if (auto* body = included->getChildByName ("body"))
                    collectElementIds (*body, ids, inclusions, reads);

                inclusions.removeString (file);
                continue;
            }
        }

        if (child->hasAttribute ("id"))
            ids.add (child->getStringAttribute ("id"));

        collectElementIds (*child, ids, inclusions, reads);
    }
}

} // namespace maquillage
