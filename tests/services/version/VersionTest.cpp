/*
 * Checks how Version reads and prints texts. The constructor is lenient and makes something of any
 * text, while parse() is strict, accepts the forms toString() prints and leaves its output alone
 * on failure. The tables give texts with their expected parts, and one test sends each printed
 * form back through parse() to keep the two in step.
 */
#include "services/version/Version.h"

#include <gtest/gtest.h>

namespace version_test
{

using program::Version;

// One row: the text to read, the parts expected from it, and the number form printed back.
struct TextCase
{
    const char* text;
    int major, minor, build;
    const char* stage;
    const char* asNumber;   // toString (true, true, false)
};

class VersionFromString : public testing::TestWithParam<TextCase> {};

TEST_P (VersionFromString, ReadsNumbersAndStageAndPrintsTheNumberForm)
{
    const auto& c = GetParam();
    const Version v (c.text);

    EXPECT_EQ (v.getMajor(), c.major);
    EXPECT_EQ (v.getMinor(), c.minor);
    EXPECT_EQ (v.getBuild(), c.build);
    EXPECT_EQ (v.getStage(), juce::String (c.stage));
    EXPECT_EQ (v.toString (true, true, false), juce::String (c.asNumber));
}

// The fourth number selects the stage: 0 Alpha, 1 Beta, 2 RC, and 7 is read as Release and printed
// as 3. A fifth number belongs to the stage, but Beta0 prints without its zero. Missing parts
// become 0, and with no stage the number form ends in a bare dot, as in "2.0.0.".
INSTANTIATE_TEST_SUITE_P (Texts, VersionFromString, testing::Values (
    TextCase { "2.0.1.2", 2, 0, 1, "RC", "2.0.1.2" },
    TextCase { "2.0.1.1.3", 2, 0, 1, "Beta3", "2.0.1.1.3" },
    TextCase { "2.0.1.1.0", 2, 0, 1, "Beta0", "2.0.1.1" },
    TextCase { "2.0.1.0.7", 2, 0, 1, "Alpha7", "2.0.1.0.7" },
    TextCase { "2.0.1.7", 2, 0, 1, "Release", "2.0.1.3" },
    TextCase { "2.0.1.3", 2, 0, 1, "Release", "2.0.1.3" },
    TextCase { "2", 2, 0, 0, "", "2.0.0." },
    TextCase { "", 0, 0, 0, "", "0.0.0." },
    TextCase { "..", 0, 0, 0, "", "0.0.0." },
    TextCase { "1.4.7 (64bits)", 1, 4, 7, "", "1.4.7." },
    TextCase { " 3x.-2.+5", 3, -2, 5, "", "3.-2.5." },
    // Numbers beyond 32 bits are held at the limit rather than wrapping.
    TextCase { "99999999999999999999.1.1", 2147483647, 1, 1, "", "2147483647.1.1." }));

TEST (Version, PrintsEveryFormTheProgramUses)
{
    // The flags of toString() are, in order: add the stage, give it as a number instead of a name,
    // add the bits. For Beta2 the stage is " Beta2" or ".1.2".
    const Version release (1, 4, 7, "Release");
    EXPECT_EQ (release.toString (false, false, true), "1.4.7 (64bits)");
    EXPECT_EQ (release.toString (true, true, true), "1.4.7.3 (64bits)");
    EXPECT_EQ (release.toString (false, false, false), "1.4.7");
    // A release has an empty stage name: two blanks.
    EXPECT_EQ (release.toString (true, false, true), "1.4.7  (64bits)");

    const Version beta (2, 1, 0, "Beta2");
    EXPECT_EQ (beta.toString (true, false, true), "2.1.0 Beta2 (64bits)");
    EXPECT_EQ (beta.toString (true, true, false), "2.1.0.1.2");
}

TEST (Version, StageTestsNamesAndNumbers)
{
    struct Case { const char* stage; const char* shortName; const char* fullName; const char* number; };

    // Preview shares number 1 and the short name with Beta but keeps its own full name. Release
    // has a number and no name; an unknown stage has neither.
    const Case cases[] = {
        { "Alpha", "Alpha", "Alpha", "0" },
        { "Alpha3", "Alpha", "Alpha3", "0.3" },
        { "Beta", "Beta", "Beta", "1" },
        { "Beta2", "Beta", "Beta2", "1.2" },
        { "Preview", "Beta", "Preview", "1" },
        { "RC1", "RC", "RC1", "2.1" },
        { "Release", "", "", "3" },
        { "beta", "", "", "" },     // case-sensitive
        { "Gamma", "", "", "" },
        { "", "", "", "" },
    };

    for (const auto& c : cases)
    {
        const Version v (1, 0, 0, c.stage);
        EXPECT_EQ (v.getStageName (false), juce::String (c.shortName)) << c.stage;
        EXPECT_EQ (v.getStageName (true), juce::String (c.fullName)) << c.stage;
        EXPECT_EQ (v.getStageNumber(), juce::String (c.number)) << c.stage;
    }
}

TEST (Version, SameNumbersIgnoresTheStage)
{
    EXPECT_TRUE (Version (1, 2, 3, "Beta").hasSameNumbers (Version (1, 2, 3, "Release")));
    EXPECT_FALSE (Version (1, 2, 3, "Beta").hasSameNumbers (Version (1, 2, 4, "Beta")));
}

TEST (Version, StrictParseAcceptsWhatToStringPrints)
{
    const Version versions[] = { { 1, 4, 7, "Release" }, { 2, 0, 1, "Beta3" }, { 0, 9, 12, "RC" }, { 3, 0, 0, "Alpha" },
                                 { 5, 6, 7, "Preview2" } };

    for (const auto& v : versions)
    {
        // The three bits of form are the three flags. Form 5, for example, sets the first and
        // third, which prints "2.0.1 Beta3 (64bits)".
        for (int form = 0; form < 8; ++form)
        {
            const auto text = v.toString (form & 1, form & 2, form & 4);
            Version parsed;
            ASSERT_TRUE (Version::parse (text, parsed)) << text;
            EXPECT_TRUE (parsed.hasSameNumbers (v)) << text;

            if ((form & 1) != 0)
            {
                // Numbers are compared, not names: Preview2 prints as 1.2 in the number form,
                // which cannot be told from Beta2 when read back.
                EXPECT_EQ (parsed.getStageNumber(), v.getStageNumber()) << text;
            }
        }
    }
}

TEST (Version, StrictParseRefusesBadTexts)
{
    // Several of these are fine for the constructor, such as "" and "1". The limit on digits is
    // tighter than the integer range: 1234567890 would fit in 32 bits and is still refused.
    const char* const bad[] = {
        "", "1", "1.2", "1.2.", "1..3", ".1.2.3", "1.2.3.", "1.2.3.4", "1.2.3.3.1", "1.2.3.1.0",
        "1.2.3.1.2.3", "-1.2.3", "+1.2.3", " 1.2.3", "x1.2.3", "1.2.3x", "1.2.3  ", "1.2.3 Gamma",
        "1.2.3 Release", "1.2.3 Beta (32bits)", "1.2.3 (64bits) trailing", "1.2.3(64bits)",
        "1234567890.1.1", "1.2.3\n", "1.2.3 Bëta",
    };

    for (const char* text : bad)
    {
        // Filled with recognisable values, so that a parse that fails halfway and has already
        // written a part is noticed.
        Version untouched (9, 9, 9, "RC");
        // Read as UTF-8 because one of the texts has a letter outside ASCII.
        EXPECT_FALSE (Version::parse (juce::String::fromUTF8 (text), untouched)) << text;
        EXPECT_EQ (untouched, Version (9, 9, 9, "RC")) << text;
    }
}

} // namespace version_test
