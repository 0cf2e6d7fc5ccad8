/*
 * Keeps the current skin source and skin index, and turns skin choices and parameter edits into
 * loads, reloads or script calls on the layout host. One list index covers the default source's
 * skins first, then the user's paths from the internal settings. Parameter values pass through
 * those settings as XML under the skin identifier, saved before the current skin changes and
 * restored after. Script parameters are called on restore and again after a load, while keywords
 * take effect through a reload. A lock guards the instance pointer, not the rest of the state.
 */
#include "maquillage/scripting/SkinManager.h"

#include "base/vice/JsonFromOutside.h"
#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/InternalSettings.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinSourceFile.h"

#include <mutex>

namespace maquillage
{

namespace SkinManagerHelpers
{

// A local static is built on first use, so the lock is ready however early the first caller comes.
std::mutex& instanceLock()
{
    static std::mutex lock;
    return lock;
}

// Returns the pointer by reference so that callers can replace it; they hold instanceLock while
// they read or change it.
SkinManager*& instance()
{
    static SkinManager* manager = nullptr;
    return manager;
}

juce::String invalidSkin()
{
    return TRANS ("Invalid Skin");
}

/** Parameter values live in the element "skinParameters": the skin identifier is a key, but not
    always a valid XML name (paths hold spaces). */
constexpr const char* parametersElement = "skinParameters";

std::unique_ptr<juce::XmlElement> createTableXml (const juce::StringPairArray& table)
{
    juce::PropertySet set;

    for (int i = 0; i < table.size(); ++i)
        set.setValue (table.getAllKeys()[i], table.getAllValues()[i]);

    return set.createXml (parametersElement);
}

// Reverses createTableXml for one table, whose XML is stored as text under the key. A missing or
// unreadable text leaves the table as it was.
void restoreTable (const juce::PropertySet& outer, const char* key, juce::StringPairArray& table)
{
    juce::String error;
    const auto xml = parseSkinDocument (outer.getValue (key), error);

    if (xml == nullptr)
        return;

    juce::PropertySet set;
    set.restoreFromXml (*xml);
    table = set.getAllProperties();
    // SkinArguments compares names ignoring case, so the table is set to that rule after it takes
    // over the stored properties.
    table.setIgnoresCase (true);
}

/** A JSON number, read by the bounded reader of JSON from outside: a stored value is the user's
    or a skin's text, and the toolkit's own parser sums a long run of digits in fixed-size integers
    past their ends. A JSON number is a JavaScript literal of the same value. */
bool isNumberLiteral (const juce::String& text)
{
    // The brackets turn the text into a one-element array. "12.5" gives one number and passes;
    // "1,2" gives two elements and an empty text none, so both are refused.
    const auto parsed = vice::JsonFromOutside::parse ("[" + text + "]");
    return parsed.has_value() && parsed->size() == 1 && ((*parsed)[0].isInt() || (*parsed)[0].isInt64() || (*parsed)[0].isDouble());
}

// The text must not hold its own quote character, a backslash or a line break, any of which could
// end or alter the literal. "it's" passes in double quotes but not in single ones; a lone quote
// fails the length test.
bool isPlainQuotedText (const juce::String& text)
{
    const auto quote = text[0];
    return text.length() >= 2 && (quote == '\'' || quote == '"') && text.getLastCharacter() == quote
           && ! text.substring (1, text.length() - 1).containsAnyOf (juce::String ("\\\n\r") + juce::String::charToString (quote));
}

/** A value spliced into a script call is a literal that JavaScript reads as such: a number,
    true, false, null or a quoted text without escapes. Anything else is passed as a quoted text,
    so a stored value can never become code. */
juce::String toScriptLiteral (const juce::String& value)
{
    const auto trimmed = value.trim();

    if (isNumberLiteral (trimmed) || isPlainQuotedText (trimmed) || trimmed == "true" || trimmed == "false" || trimmed == "null")
        return trimmed;

    // The untrimmed value is quoted, so outer spaces survive here, while a literal loses them: "
    // 12 " is passed as 12, but alert(1) becomes the text "alert(1)".
    return juce::JSON::toString (juce::var (value));
}

// Accepts dotted paths of plain ASCII identifiers, since the name is spliced into a script
// unquoted. "panel.setColour" passes; "a..b" has an empty part, "2d.draw" starts with a digit and
// "f();g" holds other characters, so they are refused.
bool isScriptFunctionName (const juce::String& name)
{
    juce::StringArray parts;
    parts.addTokens (name, ".", {});

    if (parts.isEmpty() || name.endsWithChar ('.'))
        return false;

    for (const auto& part : parts)
        if (part.isEmpty() || juce::CharacterFunctions::isDigit (part[0])
            || ! part.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_$"))
            return false;

    return true;
}

} // namespace SkinManagerHelpers

SkinManager& SkinManager::getInstance()
{
    const std::scoped_lock sl (SkinManagerHelpers::instanceLock());
    auto& manager = SkinManagerHelpers::instance();

    if (manager == nullptr)
        manager = new SkinManager();

    return *manager;
}

SkinManager* SkinManager::getInstanceWithoutCreating()
{
    const std::scoped_lock sl (SkinManagerHelpers::instanceLock());
    return SkinManagerHelpers::instance();
}

void SkinManager::deleteInstance()
{
    SkinManager* manager = nullptr;

    {
        const std::scoped_lock sl (SkinManagerHelpers::instanceLock());
        // The pointer is cleared under the lock but the manager is deleted outside it. Its sources
        // die with it and call forgetSource, which takes the same non-recursive lock: deleting
        // inside would deadlock. They then find no manager and leave it alone.
        manager = std::exchange (SkinManagerHelpers::instance(), nullptr);
    }

    delete manager;
}

// Defined here because the unique_ptr members need the complete SkinSource type to delete it.
SkinManager::~SkinManager() = default;

void SkinManager::forgetSource (const SkinSource* source)
{
    const std::scoped_lock sl (SkinManagerHelpers::instanceLock());
    auto* manager = SkinManagerHelpers::instance();

    // Compares addresses only and never reads through the pointer, as the source is already being
    // destroyed.
    if (manager != nullptr && manager->currentSource == source)
    {
        manager->currentSource = nullptr;
        manager->selectedSkinIndex = -1;
    }
}

// The returned pointer stays valid when the vector grows, because only the owning pointers move,
// not the sources.
SkinSource* SkinManager::adopt (std::unique_ptr<SkinSource> source)
{
    madeSources.push_back (std::move (source));
    return madeSources.back().get();
}

void SkinManager::setDefaultSource (std::unique_ptr<SkinSource> source)
{
    // The assignment below destroys the old default source, so a current pointer to it must be
    // dropped first.
    if (currentSource == defaultSource.get())
        currentSource = nullptr;

    defaultSource = std::move (source);
}

bool SkinManager::isEmbeddedSkin() const
{
    // Having no source at all counts as embedded.
    return currentSource == nullptr || currentSource->isEmbedded() || currentSource == defaultSource.get();
}

juce::String SkinManager::getSkinFileText (const juce::String& path) const
{
    if (currentSource == nullptr)
        return {};

    return path.isNotEmpty() ? currentSource->getFileText (path) : currentSource->getApplicationText();
}

void SkinManager::setSource (SkinSource* source, int skinIndex)
{
    if (source == currentSource && skinIndex == selectedSkinIndex)
        return;

    // Must come before the switch: the values are read from the outgoing source and stored under
    // the identifier it gives for its outgoing skin, even when only the index changes.
    saveParameters();
    currentSource = source;
    selectedSkinIndex = skinIndex;

    if (currentSource != nullptr)
    {
        // The skin is selected before the restore, which asks the source for the identifier to
        // look up.
        currentSource->selectSkin (skinIndex);
        restoreParameters();
    }
}

void SkinManager::setSkin (const juce::String& location, int skinIndex)
{
    // Each call with a location makes a new source, so setSource never takes its early return for
    // it. The previous source stays in madeSources until unloadSource.
    auto* source = location.isNotEmpty() ? adopt (std::make_unique<SkinSourceFile> (location, skinIndex)) : defaultSource.get();
    setSource (source, skinIndex);
}

bool SkinManager::loadCurrentSkin()
{
    return currentSource != nullptr && layoutHost != nullptr && layoutHost->loadApplication (*currentSource, selectedSkinIndex);
}

// The order matters: saving still reads the current source, and the pointer is cleared before the
// made sources are deleted, so it never dangles. The default source is kept.
void SkinManager::unloadSource()
{
    saveParameters();
    currentSource = nullptr;
    selectedSkinIndex = -1;
    madeSources.clear();
}

int SkinManager::getNumDefaultSkins() const
{
    return defaultSource != nullptr ? defaultSource->getNumSkins() : 0;
}

// Read from the settings on each call, so list indexes follow additions and removals at once.
// Without attached settings the list is empty.
juce::StringArray SkinManager::getUserSkins() const
{
    return internalSettings != nullptr && internalSettings->isAttached() ? internalSettings->getUserSkins() : juce::StringArray();
}

int SkinManager::getNumSkins() const
{
    return getNumDefaultSkins() + getUserSkins().size();
}

// With 3 default skins and 2 user skins, indexes 3 and 4 are the user's, at positions 0 and 1 of
// their own list.
bool SkinManager::isUserSkinIndex (int index) const
{
    const auto n = getNumDefaultSkins();
    return index >= n && index < n + getUserSkins().size();
}

bool SkinManager::selectSkin (int index)
{
    if (layoutHost == nullptr)
        return false;

    if (isUserSkinIndex (index))
    {
        // Copied out of the temporary list, so the path stays valid through the unloading.
        const auto location = getUserSkins()[index - getNumDefaultSkins()];
        // Unloading deletes the sources made so far: the new one is made after it.
        layoutHost->clearAndUnload();
        return layoutHost->loadApplication (*adopt (std::make_unique<SkinSourceFile> (location, 0)), 0);
    }

    // The default source is already loaded, so another of its skins needs only a reload, without
    // keeping the arguments.
    if (currentSource != nullptr && currentSource == defaultSource.get())
        return layoutHost->reload (index, false);

    if (defaultSource == nullptr)
        return false;

    layoutHost->clearAndUnload();
    return layoutHost->loadApplication (*defaultSource, index);
}

bool SkinManager::removeUserSkin (int index)
{
    if (! isUserSkinIndex (index))
        return false;

    // The settings need no null check: without them the user list is empty and no index gets this
    // far. Later user skins move down by one index.
    internalSettings->removeUserSkinAt (index - getNumDefaultSkins());
    return true;
}

juce::String SkinManager::getSkinName (int index) const
{
    if (index < getNumDefaultSkins())
        return getSkinName ({}, index);

    if (isUserSkinIndex (index))
        return getSkinName (getUserSkins()[index - getNumDefaultSkins()], 0);

    return SkinManagerHelpers::invalidSkin();
}

juce::String SkinManager::getSkinName (const juce::String& location, int skinIndex) const
{
    if (location.isNotEmpty())
    {
        // A temporary source is opened just to read the skin's entry. It never becomes current, so
        // its end does not disturb the current skin.
        const SkinSourceFile source (location, skinIndex);
        const auto* skin = source.getSkin (skinIndex);
        return skin != nullptr ? skin->name : SkinManagerHelpers::invalidSkin();
    }

    const auto* skin = defaultSource != nullptr ? defaultSource->getSkin (skinIndex) : nullptr;
    return skin != nullptr ? skin->name : SkinManagerHelpers::invalidSkin();
}

juce::String SkinManager::getSkinDescription (int index) const
{
    if (index < getNumDefaultSkins())
    {
        const auto* skin = defaultSource->getSkin (index);
        return skin != nullptr ? skin->description : juce::String();
    }

    if (isUserSkinIndex (index))
    {
        const SkinSourceFile source (getUserSkins()[index - getNumDefaultSkins()], 0);

        if (const auto* skin = source.getSkin (0))
            return skin->description;
    }

    return SkinManagerHelpers::invalidSkin();
}

juce::Image SkinManager::getSkinPreview (int index) const
{
    if (index < getNumDefaultSkins())
    {
        const auto* skin = defaultSource->getSkin (index);
        return skin != nullptr ? defaultSource->getImage (skin->preview, index) : juce::Image();
    }

    if (! isUserSkinIndex (index))
        return {};

    // Resolves a relative path against the working directory; an absolute one is taken as it is.
    const auto location = juce::File::getCurrentWorkingDirectory().getChildFile (getUserSkins()[index - getNumDefaultSkins()]);
    // The picture lies in a skin folder itself, or beside a skin that is a single file:
    // "skins/dark/skin.xml" leads to "skins/dark/preview.png".
    const auto preview = (location.isDirectory() ? location : location.getParentDirectory()).getChildFile ("preview.png");
    return preview.existsAsFile() ? SkinFileBytes::loadImageFile (preview) : juce::Image();
}

int SkinManager::getCurrentSkinListIndex() const
{
    if (currentSource == defaultSource.get())
        return selectedSkinIndex;

    const auto userSkins = getUserSkins();

    if (userSkins.isEmpty())
        return getNumDefaultSkins() - 1;

    // The current source is found by comparing its root path with the stored paths. With 3 default
    // skins, a match at position 1 gives index 4; no match gives -1.
    const auto at = currentSource != nullptr ? userSkins.indexOf (currentSource->getRootPath()) : -1;
    return at < 0 ? -1 : getNumDefaultSkins() + at;
}

juce::String SkinManager::getCurrentUserSkinPath() const
{
    return currentSource != nullptr && currentSource != defaultSource.get() ? currentSource->getRootPath() : juce::String();
}

bool SkinManager::exportCurrentSkin (const juce::File& destination)
{
    // The copy is made by the last condition, so the destination joins the user's skins only after
    // a successful export.
    if (currentSource == nullptr || selectedSkinIndex < 0 || ! currentSource->exportSkin (selectedSkinIndex, destination))
        return false;

    if (internalSettings != nullptr)
        internalSettings->addUserSkin (destination.getFullPathName());

    return true;
}

void SkinManager::saveParameters()
{
    using namespace SkinManagerHelpers;

    if (currentSource == nullptr || internalSettings == nullptr)
        return;

    // Both tables become XML texts inside one outer set, so a single settings entry holds all
    // values of a skin. restoreParameters unpacks the same two keys.
    const auto arguments = currentSource->getArguments();
    juce::PropertySet outer;
    outer.setValue ("keyword", createTableXml (arguments.keywordArguments).get());
    outer.setValue ("script", createTableXml (arguments.scriptArguments).get());
    internalSettings->setValue (currentSource->getSkinIdentifier(), outer.createXml (parametersElement)->toString());
}

void SkinManager::restoreParameters()
{
    if (currentSource == nullptr || internalSettings == nullptr)
        return;

    const auto xml = internalSettings->getXmlValue (currentSource->getSkinIdentifier());

    // Nothing is stored for this skin yet, so the source keeps the arguments it has.
    if (xml == nullptr)
        return;

    juce::PropertySet outer;
    outer.restoreFromXml (*xml);
    SkinArguments arguments;
    SkinManagerHelpers::restoreTable (outer, "keyword", arguments.keywordArguments);
    SkinManagerHelpers::restoreTable (outer, "script", arguments.scriptArguments);

    // The calls work on the local copy, and the source receives the arguments only after them.
    for (int i = 0; i < arguments.scriptArguments.size(); ++i)
        callScriptParameter (arguments.scriptArguments.getAllKeys()[i], arguments.scriptArguments.getAllValues()[i]);

    currentSource->setArguments (arguments);
}

void SkinManager::callScriptParameter (const juce::String& name, const juce::String& value)
{
    // A name that is no function path is skipped silently. The value needs no such test, because
    // toScriptLiteral turns anything into a literal.
    if (layoutHost != nullptr && SkinManagerHelpers::isScriptFunctionName (name))
        layoutHost->evaluateScript (name + "(" + SkinManagerHelpers::toScriptLiteral (value) + ")", "skinParameter");
}

void SkinManager::layoutLoaded (LayoutManager*)
{
    if (currentSource == nullptr)
        return;

    // Taken as a copy, so a called function that leads to changed arguments cannot disturb the
    // loop.
    const auto scripts = currentSource->getArguments().scriptArguments;

    for (int i = 0; i < scripts.size(); ++i)
        callScriptParameter (scripts.getAllKeys()[i], scripts.getAllValues()[i]);
}

// Keeping the arguments is what lets a value set just before survive the reload; selectSkin
// reloads without it.
void SkinManager::reloadKeepingArguments()
{
    if (layoutHost != nullptr)
        layoutHost->reload (selectedSkinIndex, true);
}

void SkinManager::colourParameterChanged (const juce::String& paramName, const juce::String& type, juce::Colour colour)
{
    if (currentSource == nullptr || type != "keyword")
        return;

    // The default's length decides the format. A default of "ff8800" has 6 characters, so green is
    // stored as "00ff00"; with "80ff8800" it is stored with its alpha in front, as "ff00ff00" when
    // opaque.
    const auto withAlpha = currentSource->getDefaultParameterValue (paramName).length() > 6;
    const auto text = colour.toDisplayString (withAlpha);
    currentSource->setKeywordArgument (paramName, text);
    reloadKeepingArguments();
}

void SkinManager::presetChosen (const juce::String& presetName)
{
    if (currentSource == nullptr)
        return;

    currentSource->applyPreset (presetName);
    reloadKeepingArguments();
}

void SkinManager::checkParameterChanged (const juce::String& paramName, const juce::String& type, bool ticked)
{
    if (currentSource == nullptr)
        return;

    const juce::String value (ticked ? "true" : "false");

    if (type == "keyword")
    {
        // A keyword is substituted into the skin's text, so only a reload shows the new value.
        currentSource->setKeywordArgument (paramName, value);
        reloadKeepingArguments();
    }
    else if (type == "script")
    {
        // Stored as well as called, so that layoutLoaded repeats the call after the next load. No
        // reload is needed now.
        currentSource->setScriptArgument (paramName, value);
        callScriptParameter (paramName, value);
    }
}

std::unique_ptr<juce::Drawable> SkinManager::getDrawable (const juce::String& name) const
{
    return currentSource != nullptr && name.isNotEmpty() ? currentSource->getDrawable (name) : nullptr;
}

juce::Image SkinManager::getImage (const juce::String& name) const
{
    return currentSource != nullptr && name.isNotEmpty() ? currentSource->getImage (name, -1) : juce::Image();
}

} // namespace maquillage
