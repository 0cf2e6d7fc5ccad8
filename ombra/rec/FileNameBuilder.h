#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace rec
{

/** Names the files of a recording: a prefix, a pattern with date and time tokens, a suffix and
    an extension, inside a folder. Tokens have a short ("%Y") and a long ("%{year}") form; extra
    tokens ("%{artist}") come from a table given to each build. The name is made legal and unique
    within the folder, and never leaves it. */
class FileNameBuilder
{
public:
    FileNameBuilder();
    FileNameBuilder (const FileNameBuilder&) = default;
    FileNameBuilder& operator= (const FileNameBuilder&) = default;
    ~FileNameBuilder();

    void setFolder (const juce::File& newFolder) { folder = newFolder; }
    const juce::File& getFolder() const noexcept { return folder; }
    void setPrefix (const juce::String& text) { prefix = text; }
    void setPattern (const juce::String& text) { pattern = text; }
    const juce::String& getPattern() const noexcept { return pattern; }
    void setSuffix (const juce::String& text) { suffix = text; }
    void setExtension (const juce::String& text) { extension = text; }

    /** The pattern with every token replaced and "%%" as "%"; anything else after a "%" stays. */
    juce::String expand (const juce::Time& time, const juce::StringPairArray& extraValues) const;

    /** The file to create: a legal name in the folder, numbered " (2)", " (3)"... when taken. */
    juce::File buildFile (const juce::Time& time, const juce::StringPairArray& extraValues) const;

    /** Short token without "%" to long token without "%{" and "}": "Y" to "year". */
    static juce::StringPairArray getTokenTable();

    /** False when a name clashes with a long date token or occurs twice. */
    static bool isValidTokenList (const juce::StringArray& names);

    /** The extra-token names seen so far, "artist", "album" and "set" first. Any thread. */
    static juce::StringArray getKnownTokens();

    static inline std::atomic<int> liveInstances { 0 };

private:
    /** The token at p, just after a "%": its value and how many characters it spans; 0 when none. */
    static int readToken (juce::String::CharPointerType p, const juce::Time&, const juce::StringPairArray& extraValues,
                          juce::String& value);

    juce::File folder;
    juce::String prefix, pattern, suffix, extension;
};

} // namespace rec
