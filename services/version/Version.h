#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace program
{

/** Names a build of the program: three numbers and a stage text ("Alpha", "Beta2", "RC", "Release",
    "Preview"...). Printed in the window title, the help text, the stored program version and the
    update request; read back from stored settings and from the update endpoint's answers. */
class Version
{
public:
    /** 0.0.0 with an empty stage. */
    Version() = default;

    /** fromString of the text. */
    explicit Version (const juce::String& text);

    Version (std::int32_t major, std::int32_t minor, std::int32_t build, const juce::String& stage);

    /** Forgiving reading of a stored text: dot-separated pieces, each read as its leading whole
        number (0 when there is none); a fourth piece is the stage as a number (0 Alpha, 1 Beta,
        2 RC, anything else Release) and a fifth is appended to the stage (1.2.3.1.4 is Beta4). */
    static Version fromString (const juce::String& text);

    /** Strict reading of a text from outside (the update endpoint): one of the text forms that
        toString makes and nothing else, numbers of at most nine digits. False, leaving result
        alone, for anything else. */
    static bool parse (const juce::String& text, Version& result);

    std::int32_t getMajor() const noexcept { return major; }
    std::int32_t getMinor() const noexcept { return minor; }
    std::int32_t getBuild() const noexcept { return build; }
    const juce::String& getStage() const noexcept { return stage; }

    /** Major, minor and build are equal; the stage is not compared. */
    bool hasSameNumbers (const Version& other) const noexcept;

    // Stage tests: whether the stage text contains the word, case-sensitively.
    bool isAlpha() const;              // "Alpha"
    bool isBeta() const;               // "Beta" or "Preview"
    bool isReleaseCandidate() const;   // "RC"
    bool isRelease() const;            // "Release"

    /** For an alpha, beta or release-candidate stage ending in a number above 0, "." and that
        number; otherwise empty. */
    juce::String getStageNumberSuffix() const;

    /** "0", "1" or "2" followed by the suffix, "3" for a release, empty for another stage. */
    juce::String getStageNumber() const;

    /** For alpha, beta and release-candidate stages: the whole stage text when full, else "Alpha",
        "Beta" or "RC". Empty for a release and for a stage that passes no test. */
    juce::String getStageName (bool full) const;

    /** "major.minor.build", then with the stage either "." and its number or a blank and its full
        name, then " (64bits)" when asked. */
    juce::String toString (bool withStage, bool stageAsNumber, bool with64Bits) const;

    bool operator== (const Version&) const = default;

private:
    std::int32_t major = 0;
    std::int32_t minor = 0;
    std::int32_t build = 0;
    juce::String stage;

    JUCE_LEAK_DETECTOR (Version)
};

} // namespace program
