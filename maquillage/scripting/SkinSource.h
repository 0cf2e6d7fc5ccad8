#pragma once

#include "maquillage/layout/LiveInstanceCount.h"
#include "maquillage/scripting/SkinArguments.h"
#include "maquillage/scripting/SkinInfo.h"
#include "maquillage/scripting/TemplatePlaceholders.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>

namespace maquillage
{

/** Where the files of a skin come from and how they are read: a folder, a zip archive or data
    compiled into the program. One source may hold several skins, listed in its "manifest.xml", each
    with a root folder inside the source, parameters and presets. Every text handed out has the
    skin's keyword parameters replaced by their values; template documents included with arguments
    have the argument names replaced as well.

    The layout manager, the widgets and the skin manager read the current skin only through its
    source. Skins are untrusted: sources keep every path inside the skin and read every byte as
    strict UTF-8. Message thread only. */
class SkinSource : private LiveInstanceCount<SkinSource>
{
public:
    /** The skin manager forgets a source deleted while it is current. */
    virtual ~SkinSource();

    /** rootPath + the skin's root + "_" + the selection, with "@", ":", "\" and "/" as "-" and
        leading "-" removed: the key under which the skin manager keeps the skin's parameters. */
    virtual juce::String getSkinIdentifier() const;

    virtual void setManifestFile (const juce::String& path);
    /** Every file of the source, as paths relative to it with "/" separators (folders only). */
    virtual juce::StringArray getAllFiles() = 0;

    /** The selected skin's "application.xml" (the default skin when none is selected). */
    virtual juce::String getApplicationText();

    /** A document included as "path?name=value&...": its text with every occurrence of each
        argument name replaced by the value; a value "%eval(expression)%" is replaced by the
        expression's result. */
    virtual juce::String loadTemplate (const juce::String& source);

    /** The text of a file of the selected skin, keyword parameters substituted; empty when it is
        missing or refused. */
    virtual juce::String getFileText (const juce::String& path);

    /** The picture of the skin (skinIndex -1: the selected skin); invalid for an empty name or one
        that still holds a "{{placeholder}}". A name that is no skin file is tried as a file of its
        own (a full path). */
    virtual juce::Image getImage (const juce::String& name, int skinIndex);
    /** A new drawing of the selected skin, or null. */
    virtual std::unique_ptr<juce::Drawable> getDrawable (const juce::String& name);

    bool isEmbedded() const noexcept { return embedded; }
    int getNumSkins() const noexcept { return skins.size(); }
    /** Null outside 0 .. count - 1. */
    const SkinInfo* getSkin (int index) const;
    /** The first skin marked default, else -1. */
    int getDefaultSkinIndex() const;

    /** Selects a skin (-1: the default skin; an index at or beyond the count changes nothing) and,
        when the selection changed, resets the arguments to its defaults. True when the selection is
        below the number of skins. */
    virtual bool selectSkin (int index);
    int getSelectedSkinIndex() const noexcept { return selectedSkin; }
    const juce::String& getRootPath() const noexcept { return rootPath; }

    /** The skin's first preset of that name (case-sensitive); an empty preset when there is none. */
    SkinPreset getPreset (int skinIndex, const juce::String& presetName) const;
    /** Sets every value of the selected skin's preset as a keyword argument. */
    void applyPreset (const juce::String& presetName);
    juce::String getDefaultParameterValue (const juce::String& paramName) const;

    SkinArguments getArguments() const;
    void setArguments (const SkinArguments& arguments);
    bool hasArgument (const juce::String& name) const;
    juce::String getArgument (const juce::String& name) const;
    void setScriptArgument (const juce::String& name, const juce::String& value);
    juce::String getKeywordArgument (const juce::String& name) const;
    void setKeywordArgument (const juce::String& name, const juce::String& value);
    void setKeywordArguments (const juce::StringPairArray& arguments);
    juce::StringPairArray getKeywordArguments() const;
    void clearArguments();

    /** Replaces every keyword name by its value; in XML texts every "+" becomes "%2B" first. */
    juce::String substituteKeywords (const juce::String& text, bool isXml) const;

    /** Copies the files of a skin into the folder (existing files are replaced). False at the first
        file that cannot be read or written, or for a skin that does not exist. */
    virtual bool exportSkin (int skinIndex, const juce::File& destination);

    /** Forgets the template positions and releases cached pictures: before every reload. */
    void clearTemplateCache();

    /** A stream over a file of the source (the caller owns it), or null. */
    virtual std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) = 0;

    virtual void releaseCachedResources() {}

    static int getLiveInstanceCount() noexcept { return LiveInstanceCount<SkinSource>::getLiveInstanceCount(); }

    /** Argument names found in one template, at most; later occurrences are left as they are. */
    static constexpr size_t maxTemplatePositions = 1 << 20;
    /** A "%eval(" expression longer than this is used as written. */
    static constexpr int maxEvalExpressionLength = 256;

protected:
    SkinSource (const juce::String& rootPath, int selectedSkin, bool embedded);

    /** Reads the manifest that the root names (see readManifest). Each kind calls it as the last
        step of its construction. */
    void loadManifest();
    /** Replaces the skin list from a manifest ("manifest" root, one skin or "hasMultipleSkins"),
        or makes one "Default" skin for an "application" document. False for an empty, unreadable
        or foreign text. */
    bool readManifest (const juce::String& path);
    SkinInfo parseSkinInfo (const juce::XmlElement& element, const juce::String& rootOverride) const;
    void resetArgumentsToDefaults();

    /** The file's text, without substitutions; empty when missing or refused. */
    virtual juce::String readText (const juce::String& path) = 0;
    virtual juce::Image loadImage (const juce::String& path) = 0;
    virtual std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& path) = 0;

    juce::String rootPath;
    bool embedded;
    juce::Array<SkinInfo> skins;
    int selectedSkin;
    juce::String currentSkinRoot;
    SkinArguments arguments;

private:
    const TemplatePlaceholders& findPlaceholders (const juce::String& path, const juce::String& text, const juce::StringArray& names);

    std::map<int, TemplatePlaceholders> templateCache;

    JUCE_DECLARE_NON_COPYABLE (SkinSource)
};

} // namespace maquillage
