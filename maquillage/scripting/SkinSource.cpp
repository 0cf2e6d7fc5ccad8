/*
 * Turns a manifest into a list of skins and hands out their files with arguments filled in.
 * loadManifest picks the manifest path, readManifest rebuilds the list, and selectSkin sets the
 * root folder and argument tables that later reads share. Text flows from the derived class's
 * readText through getFileText, which substitutes keywords; loadTemplate then puts the include's
 * own arguments at positions cached per path. Images and drawings take the same root folder but no
 * substitution here. exportSkin copies a skin's raw files through streams.
 */
#include "maquillage/scripting/SkinSource.h"

#include "maquillage/layout/SkinDocument.h"
#include "maquillage/scripting/SkinManager.h"
#include "maquillage/scripting/SkinPaths.h"
#include "maquillage/scripting/SkinUrl.h"
#include "maquillage/widgets/TextHash.h"

#include <algorithm>
#include <string>

namespace maquillage
{

namespace SkinSourceHelpers
{

juce::String childText (const juce::XmlElement& element, const char* name)
{
    // A missing child and an empty one both give an empty string, which readManifest takes as a
    // cue to use its default path.
    const auto* child = element.getChildByName (name);
    return child != nullptr ? child->getAllSubText() : juce::String();
}

std::unique_ptr<juce::XmlElement> parse (const juce::String& text)
{
    // The parser's message is dropped; callers learn of a failure from the null result alone.
    juce::String error;
    return parseSkinDocument (text, error);
}

juce::String lastPathComponent (const juce::String& path)
{
    // A search that finds no separator returns the whole string, so "manifest.xml" passes through
    // unchanged, and "skins/blue\main.xml" gives "main.xml".
    return path.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
}

/** The value of a template argument: "%eval(expression)%" becomes the expression's result. The
    expression comes from an untrusted skin: it is short and defines no functions, so it can neither
    recurse nor nest deeper than the interpreter's stack allows. */
juce::String evaluateArgument (const juce::String& value)
{
    if (! value.startsWith ("%eval("))
        return value;

    // With "%eval(1+2)%" this leaves "1+2)%", the next step cuts it to "1+2", and the argument
    // becomes "3". Without a closing ")%" the rest of the value is the expression.
    auto expression = value.fromFirstOccurrenceOf ("%eval(", false, false);

    if (expression.contains (")%"))
        expression = expression.upToLastOccurrenceOf (")%", false, false);

    if (expression.isEmpty() || expression.length() > SkinSource::maxEvalExpressionLength || expression.contains ("function"))
        return value;

    // A new engine for each argument means that no variable carries over from one expression to
    // the next. The time limit ends an expression that loops.
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::milliseconds (200);
    return engine.evaluate (expression).toString();
}

struct Argument
{
    // One element per code point, so that recorded positions can be used directly as indexes,
    // whatever characters the text holds.
    std::u32string name, value;
};

std::u32string toUtf32 (const juce::String& text)
{
    std::u32string result;
    result.reserve (static_cast<size_t> (text.length()));

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        result.push_back (static_cast<char32_t> (p.getAndAdvance()));

    return result;
}

juce::String fromUtf32 (const std::u32string& text)
{
    // The string is read up to the terminating zero that c_str supplies.
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::CharPointer_UTF32::CharType*> (text.c_str())));
}

/** Replaces, at each recorded position in ascending order, as many characters as the argument's
    name has by its value, each position shifted by the length changes made before it. Done in one
    pass: positions that fall into text already replaced (overlapping names) edit the output's tail. */
juce::String substituteAt (const juce::String& original, const std::vector<std::pair<int, int>>& positions,
                           const std::map<int, Argument>& byHash)
{
    const auto text = toUtf32 (original);
    std::u32string out;
    out.reserve (text.size());
    // The current text is always out followed by the part of text from consumed onwards. Example:
    // in "a=NAME;NAME" with value "xy", the hits are at 2 and 7. The first leaves out "a=xy",
    // consumed 6 and offset -2; the second then has target 5, copies ";" and gives "a=xy;xy".
    size_t consumed = 0;
    long long offset = 0;

    for (const auto& [hash, position] : positions)
    {
        const auto found = byHash.find (hash);

        // The positions may come from an earlier include of the same path with other argument
        // names; a name not passed this time stays as written.
        if (found == byHash.end())
            continue;

        const auto& [name, value] = found->second;
        const auto target = position + offset;
        const auto length = static_cast<long long> (out.size() + (text.size() - consumed));

        // Overlapping hits can lose their place when a value is shorter than its name. With "aa"
        // replaced by nothing in "aaa", the hits are 0 and 1; after the first, the second has
        // target -1 and is skipped, leaving "a".
        if (target < 0 || target + static_cast<long long> (name.size()) > length)
            continue;

        if (target >= static_cast<long long> (out.size()))
        {
            const auto start = consumed + static_cast<size_t> (target - static_cast<long long> (out.size()));
            out.append (text, consumed, start - consumed);
            out.append (value);
            consumed = start + name.size();
        }
        else
        {
            // The name's span starts in the output and may run on into the unread text, so it is
            // removed from both. With "aa" replaced by "x" in "aaa", the second hit has target 0:
            // one character of out is replaced, one more of text is skipped, and the result is
            // "x".
            const auto inOut = std::min (name.size(), out.size() - static_cast<size_t> (target));
            out.replace (static_cast<size_t> (target), inOut, value);
            consumed += name.size() - inOut;
        }

        offset += static_cast<long long> (value.size()) - static_cast<long long> (name.size());
    }

    out.append (text, consumed);
    return fromUtf32 (out);
}

} // namespace SkinSourceHelpers

SkinSource::~SkinSource()
{
    SkinManager::forgetSource (this);
}

// The manifest is not read here, because reading ends in the pure virtual readText, which cannot
// be called until construction has reached the derived class.
SkinSource::SkinSource (const juce::String& root, int selection, bool isEmbedded)
    : rootPath (root), embedded (isEmbedded), selectedSkin (selection)
{
}

juce::String SkinSource::getSkinIdentifier() const
{
    // Root "/skins" with no skin root and selection -1 gives "skins_-1". The key changes with the
    // selection, so it must be asked for again after selectSkin.
    auto id = (rootPath + currentSkinRoot + "_" + juce::String (selectedSkin))
                  .replaceCharacters ("@:\\/", "----");

    while (id.startsWithChar ('-'))
        id = id.substring (1);

    return id;
}

// The base class ignores the path. readManifest calls this before it reads the text, so an
// override knows the manifest's path by then.
void SkinSource::setManifestFile (const juce::String&)
{
}

void SkinSource::loadManifest()
{
    const auto last = SkinSourceHelpers::lastPathComponent (rootPath);

    // A dot in the last component marks the root as the manifest itself: "skins/a.xml" is read as
    // it stands, while "skins/a" leads to "skins/a/manifest.xml".
    if (last.containsChar ('.'))
        readManifest (rootPath);
    else
        readManifest (rootPath.isEmpty() ? juce::String ("manifest.xml") : rootPath + "/manifest.xml");
}

bool SkinSource::readManifest (const juce::String& path)
{
    using namespace SkinSourceHelpers;

    setManifestFile (path);
    const auto text = getFileText (path);

    // Returning before the list is cleared keeps the previous skins and arguments when the
    // manifest has no text. Text that fails to parse, by contrast, leaves the list empty.
    if (text.isEmpty())
        return false;

    skins.clear();
    const auto root = parse (text);
    auto result = false;

    if (root != nullptr && root->hasTagName ("manifest"))
    {
        result = true;

        if (! root->getBoolAttribute ("hasMultipleSkins", false))
        {
            // The manifest's root element describes the single skin itself, so its own
            // relativeRootPath applies.
            skins.add (parseSkinInfo (*root, {}));
        }
        else
        {
            for (const auto* skin : root->getChildWithTagNameIterator ("skin"))
            {
                const auto relativeRoot = childText (*skin, "relativeRootPath");
                auto manifestPath = childText (*skin, "manifestPath");

                if (manifestPath.isEmpty())
                    manifestPath = relativeRoot + "/manifest.xml";

                const auto subText = getFileText (manifestPath);

                // An entry whose manifest is empty or does not parse gets no place in the list.
                // Indexes therefore count loaded skins: if the second of three entries fails, the
                // third becomes index 1.
                if (subText.isEmpty())
                    continue;

                if (const auto sub = parse (subText))
                    skins.add (parseSkinInfo (*sub, relativeRoot));
            }
        }
    }
    else if (root != nullptr && root->hasTagName ("application"))
    {
        // A bare application document carries no manifest data, so it becomes one default skin
        // without parameters, presets or a root folder.
        SkinInfo single;
        single.isDefault = true;
        single.name = "Default";
        skins.add (single);
        result = true;
    }

    // This has an effect only when a skin is already selected; with selection -1 the tables stay
    // as they are.
    resetArgumentsToDefaults();
    return result;
}

SkinInfo SkinSource::parseSkinInfo (const juce::XmlElement& element, const juce::String& rootOverride) const
{
    using SkinSourceHelpers::childText;

    SkinInfo info;
    info.isDefault = element.hasAttribute ("default") && element.getBoolAttribute ("default");
    info.fromManifest = true;
    info.name = childText (element, "name");
    info.description = childText (element, "description");
    info.version = childText (element, "version");
    // The root given by the outer manifest wins over the one in the skin's own manifest.
    info.relativeRootPath = rootOverride.isNotEmpty() ? rootOverride : childText (element, "relativeRootPath");
    info.preview = childText (element, "preview");

    const auto* parameters = element.getChildByName ("parameters");

    if (parameters == nullptr)
        return info;

    for (const auto* child : parameters->getChildIterator())
    {
        if (child->hasTagName ("keyword") || child->hasTagName ("script"))
        {
            // The values are matched to SkinParameter's fields by position. The first five are all
            // strings, so a changed order would still compile and mix them up.
            info.parameters.add ({ child->getTagName(), child->getStringAttribute ("displayName"),
                                   child->getStringAttribute ("paramName"), child->getStringAttribute ("defaultParamValue"),
                                   child->getStringAttribute ("paramEditorType"), child->getBoolAttribute ("savable", false),
                                   child->getBoolAttribute ("visible", true) });
        }
        else if (child->hasTagName ("preset"))
        {
            SkinPreset preset { child->getStringAttribute ("presetName"), child->getStringAttribute ("displayName"),
                                child->getStringAttribute ("paramEditorType"), {} };

            for (const auto* value : child->getChildIterator())
                if (value->hasTagName ("keyword") || value->hasTagName ("script"))
                    preset.values.add ({ value->getTagName(), value->getStringAttribute ("paramName"),
                                         value->getStringAttribute ("paramValue") });

            info.presets.add (preset);
        }
    }

    return info;
}

void SkinSource::resetArgumentsToDefaults()
{
    // Returns before clearing, so arguments set while no skin is selected survive. selectSkin
    // clears the tables itself for that reason.
    if (selectedSkin == -1)
        return;

    clearArguments();

    if (const auto* skin = getSkin (selectedSkin))
    {
        for (const auto& parameter : skin->parameters)
        {
            if (parameter.type == "keyword")
                arguments.keywordArguments.set (parameter.paramName, parameter.defaultParamValue);
            else if (parameter.type == "script")
                arguments.scriptArguments.set (parameter.paramName, parameter.defaultParamValue);
        }
    }
}

const SkinInfo* SkinSource::getSkin (int index) const
{
    // The pointer leads into the skins array and must not be kept across readManifest, which
    // rebuilds that array.
    return juce::isPositiveAndBelow (index, skins.size()) ? &skins.getReference (index) : nullptr;
}

int SkinSource::getDefaultSkinIndex() const
{
    for (int i = 0; i < skins.size(); ++i)
        if (skins.getReference (i).isDefault)
            return i;

    return -1;
}

bool SkinSource::selectSkin (int index)
{
    const auto old = selectedSkin;

    // The default may itself be -1 when no skin is marked. Other negative indexes, like those past
    // the end, leave the selection alone.
    if (index == -1)
        selectedSkin = getDefaultSkinIndex();
    else if (index < skins.size() && index >= 0)
        selectedSkin = index;

    const auto* skin = getSkin (selectedSkin);
    // The root is refreshed even if the selection stays the same, since the manifest may have been
    // read again in between.
    currentSkinRoot = skin != nullptr ? skin->relativeRootPath : juce::String();

    // From skin 0 to none keeps the tables: a manifest without a default skin keeps its first skin's values.
    if (selectedSkin != old && ! (old == 0 && selectedSkin == -1))
    {
        clearArguments();
        resetArgumentsToDefaults();
    }

    // This tells about the selection, not the request: with three skins and skin 0 selected,
    // selectSkin (7) changes nothing and still returns true.
    return selectedSkin < skins.size();
}

juce::String SkinSource::getApplicationText()
{
    if (selectedSkin == -1)
        selectedSkin = getDefaultSkinIndex();

    return getFileText ("application.xml");
}

juce::String SkinSource::getFileText (const juce::String& path)
{
    // Root and path are joined without a separator, so the root brings its own: "dark/" and
    // "main.xml" read "dark/main.xml".
    return substituteKeywords (readText (currentSkinRoot + path), path.endsWith ("xml"));
}

juce::String SkinSource::substituteKeywords (const juce::String& text, bool isXml) const
{
    // Done before the keywords, so a "+" inside a keyword's value is not encoded in this pass.
    auto result = isXml ? text.replace ("+", "%2B") : text;
    const auto& keys = arguments.keywordArguments.getAllKeys();
    const auto& values = arguments.keywordArguments.getAllValues();

    // Names are replaced one after another over the whole result, so a later name also matches
    // inside an earlier value: with A set to "B" and then B set to "C", the text "A" ends as "C".
    for (int i = 0; i < keys.size(); ++i)
        if (keys[i].isNotEmpty())
            result = result.replace (keys[i], values[i]);

    return result;
}

const TemplatePlaceholders& SkinSource::findPlaceholders (const juce::String& path, const juce::String& text,
                                                          const juce::StringArray& names)
{
    const auto key = hashOfText (path);
    const auto cached = templateCache.find (key);

    // Another path with the same hash has other positions: it is searched afresh.
    if (cached != templateCache.end() && cached->second.path == path)
        return cached->second;

    TemplatePlaceholders found { path, {} };
    const auto characters = SkinSourceHelpers::toUtf32 (text);

    for (const auto& name : names)
    {
        const auto needle = SkinSourceHelpers::toUtf32 (name);

        if (needle.empty())
            continue;

        // Searching on from the next character also finds overlapping hits: "aa" in "aaa" is found
        // at 0 and 1. The limit counts the hits of all names together.
        for (auto at = characters.find (needle); at != std::u32string::npos && found.positions.size() < maxTemplatePositions;
             at = characters.find (needle, at + 1))
            found.positions.emplace_back (hashOfText (name), static_cast<int> (at));
    }

    // substituteAt needs ascending positions. The stable order lets names that start at the same
    // place, such as "col" and "color", keep the order of the arguments.
    std::stable_sort (found.positions.begin(), found.positions.end(),
                      [] (const auto& a, const auto& b) { return a.second < b.second; });

    // Map entries do not move when others are added, so the returned reference lasts until the
    // cache is cleared or another path with the same hash takes the entry.
    return templateCache[key] = std::move (found);
}

juce::String SkinSource::loadTemplate (const juce::String& source)
{
    using namespace SkinSourceHelpers;

    const auto url = SkinUrl::parse (source);
    const auto text = getFileText (url.path);
    const auto& placeholders = findPlaceholders (url.path, text, url.names);

    std::map<int, Argument> byHash;

    // If a name is given twice, the last value wins, because both share one hash.
    for (int i = 0; i < url.names.size(); ++i)
        byHash[hashOfText (url.names[i])] = { toUtf32 (url.names[i]), toUtf32 (evaluateArgument (url.values[i])) };

    // The second keyword pass reaches keyword names that the argument values brought in; in XML it
    // also encodes their "+".
    return substituteKeywords (substituteAt (text, placeholders.positions, byHash), url.path.endsWith ("xml"));
}

void SkinSource::clearTemplateCache()
{
    // The positions were counted in text that already held keyword values, so they are good only
    // while a path keeps yielding that same text.
    templateCache.clear();
    releaseCachedResources();
}

juce::Image SkinSource::getImage (const juce::String& name, int skinIndex)
{
    if (name.isEmpty() || (name.contains ("{{") && name.contains ("}}")))
        return {};

    auto folder = currentSkinRoot;

    // An index that names no skin falls back to the selected skin's folder, just as -1 does.
    if (const auto* skin = skinIndex != -1 ? getSkin (skinIndex) : nullptr)
        folder = skin->relativeRootPath;

    return loadImage (folder + name);
}

std::unique_ptr<juce::Drawable> SkinSource::getDrawable (const juce::String& name)
{
    return loadDrawable (currentSkinRoot + name);
}

SkinPreset SkinSource::getPreset (int skinIndex, const juce::String& presetName) const
{
    if (const auto* skin = getSkin (skinIndex))
        for (const auto& preset : skin->presets)
            if (preset.presetName == presetName)
                return preset;

    return {};
}

void SkinSource::applyPreset (const juce::String& presetName)
{
    // The loop's range is a member of the returned preset, which keeps that temporary alive until
    // the loop ends.
    for (const auto& value : getPreset (selectedSkin, presetName).values)
        setKeywordArgument (value.paramName, value.paramValue);
}

juce::String SkinSource::getDefaultParameterValue (const juce::String& paramName) const
{
    if (const auto* skin = getSkin (selectedSkin))
        for (const auto& parameter : skin->parameters)
            if (parameter.paramName == paramName)
                return parameter.defaultParamValue;

    return {};
}

SkinArguments SkinSource::getArguments() const
{
    return arguments;
}

void SkinSource::setArguments (const SkinArguments& newArguments)
{
    arguments = newArguments;
}

bool SkinSource::hasArgument (const juce::String& name) const
{
    return arguments.keywordArguments.containsKey (name) || arguments.scriptArguments.containsKey (name);
}

juce::String SkinSource::getArgument (const juce::String& name) const
{
    // The keyword table is asked first, so a keyword hides a script parameter of the same name.
    if (arguments.keywordArguments.containsKey (name))
        return arguments.keywordArguments[name];

    return arguments.scriptArguments[name];
}

void SkinSource::setScriptArgument (const juce::String& name, const juce::String& value)
{
    arguments.scriptArguments.set (name, value);
}

juce::String SkinSource::getKeywordArgument (const juce::String& name) const
{
    return arguments.keywordArguments[name];
}

void SkinSource::setKeywordArgument (const juce::String& name, const juce::String& value)
{
    arguments.keywordArguments.set (name, value);
}

void SkinSource::setKeywordArguments (const juce::StringPairArray& newArguments)
{
    arguments.keywordArguments = newArguments;
}

juce::StringPairArray SkinSource::getKeywordArguments() const
{
    return arguments.keywordArguments;
}

void SkinSource::clearArguments()
{
    arguments.keywordArguments.clear();
    arguments.scriptArguments.clear();
}

bool SkinSource::exportSkin (int skinIndex, const juce::File& destination)
{
    const auto* skin = getSkin (skinIndex);

    if (skin == nullptr)
        return false;

    const auto root = skin->relativeRootPath.replaceCharacter ('\\', '/');

    for (const auto& listed : getAllFiles())
    {
        const auto name = listed.upToFirstOccurrenceOf ("?", false, false);

        // An empty root matches every file, so a skin without a folder of its own exports the
        // whole source.
        if (! name.replaceCharacter ('\\', '/').startsWith (root))
            continue;

        auto input = createInputStream (name);

        if (input == nullptr)
            return false;

        const auto relative = name.replaceCharacter ('\\', '/').fromFirstOccurrenceOf (root, false, false);
        // With root "dark/", the file "dark/img/a.png" becomes "img/a.png" in the destination. A
        // name that would leave the destination ends the export; files already copied remain.
        const auto target = SkinPaths::resolveInFolder (destination, relative);

        if (! target || ! target->getParentDirectory().createDirectory())
            return false;

        juce::FileOutputStream output (*target, 32768);

        // An existing file is replaced, not appended to.
        if (! output.openedOk() || ! output.setPosition (0) || output.truncate().failed())
            return false;

        while (! input->isExhausted())
            if (output.writeFromInputStream (*input, 240000) <= 0 && ! input->isExhausted())
                return false;

        // Up to 32768 bytes may still sit in the buffer, so an error in writing them shows in the
        // status only after the flush.
        output.flush();

        if (output.getStatus().failed())
            return false;
    }

    return true;
}

} // namespace maquillage
