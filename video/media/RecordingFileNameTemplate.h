#pragma once

#include <juce_core/juce_core.h>

namespace video
{

/** The name of a new recording: prefix + the pattern with its date and time placeholders ("%Y",
    "%{year}", ... see makeFile) and "%{name}" variables expanded + suffix + extension, made a
    legal file name, in the folder. */
class RecordingFileNameTemplate
{
public:
    RecordingFileNameTemplate (const juce::String& folder, const juce::String& pattern);
    ~RecordingFileNameTemplate();

    void setFolder (const juce::String& path) { folder = juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File(); }
    void setFolder (const juce::File& newFolder) { folder = newFolder; }
    void setPrefix (const juce::String& text) { prefix = text; }
    void setPattern (const juce::String& text) { pattern = text; }
    void setSuffix (const juce::String& text) { suffix = text; }
    void setExtension (const juce::String& text) { extension = text; }
    const juce::String& getPattern() const noexcept { return pattern; }

    static juce::StringArray getReservedNames();
    /** Short letter ("Y") → long name ("year") of every placeholder. */
    static juce::StringPairArray getPlaceholderList();
    /** False when a name is a placeholder's long name, or two names are equal (case ignored). */
    static bool checkVariableNames (const juce::StringArray& names);

    /** The file for a recording started at time; unless keepExactName, a free sibling
        ("name (2).ext", ...) when the file exists. An empty file when no folder is set. */
    juce::File makeFile (juce::Time time, const juce::StringPairArray& variables, bool keepExactName) const;

    static int getLiveCount() noexcept;

private:
    juce::File folder;
    juce::String prefix, pattern, suffix, extension { ".tmp" };
};

} // namespace video
