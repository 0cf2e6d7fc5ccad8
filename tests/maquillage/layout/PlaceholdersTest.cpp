/*
 * Covers the filling of templates whose keys stand in double braces, from finding the keys to
 * whole lists of class names. The first tests call the free functions that extract keys and expand
 * a text with a set of values. The later ones use PlaceholderString, which keeps its template and
 * its values so the shown text can be worked out anew, and PlaceholderStringArray, which does so
 * for many entries. Throughout, a value is inserted as it is and not searched for further keys.
 */
#include "maquillage/layout/PlaceholderStringArray.h"
#include "maquillage/layout/Placeholders.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace PlaceholdersTest
{

juce::StringPairArray valuesOf (std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    // This array ignores case when it looks up a key, yet the expansion does not: "FocusedName"
    // stays unfilled below although "focusedName" has a value.
    juce::StringPairArray values (true);

    for (const auto& [key, value] : pairs)
        values.set (key, value);

    return values;
}

TEST (Placeholders, KeysAreFoundInnerFirstAndLastFirst)
{
    struct Row { const char* text; juce::StringArray keys; };
    // Inner keys come first, and an outer key is listed without the inner placeholder: the nested
    // row gives "duration" and then "APP_friendlyDuration:". Side by side, the later one leads, so
    // x and y come out as y, x. Of three opening braces the last two count, and a pair left open
    // is skipped.
    const Row rows[] = {
        { "padInfo{{focusedName}}", { "focusedName" } },
        { "{{APP_friendlyDuration:{{duration}}}}", { "duration", "APP_friendlyDuration:" } },
        { "a{{x}}b{{y}}", { "y", "x" } },
        { "{{}}", { "" } },
        { "{{{a}}", { "a" } },
        { "}}a{{", {} },
        { "}} and then {{", {} },
        { "{{unterminated", {} },
        { "{{x {{a}}", { "a" } },
        { "plain", {} },
    };

    for (const auto& row : rows)
    {
        juce::StringArray keys;
        // An empty placeholder counts as found: its row expects one key that is an empty string,
        // so the list is not empty and the result is true.
        EXPECT_EQ (extractPlaceholderKeys (row.text, keys), ! row.keys.isEmpty()) << row.text;
        EXPECT_EQ (keys, row.keys) << row.text;
    }
}

TEST (Placeholders, TemplatesAreFilledFromTheirValues)
{
    // Functions are enabled by being listed here, with their colon and an empty value.
    // APP_friendlyDate is left out, so its row below comes back unchanged.
    const auto values = valuesOf ({ { "focusedName", "2" },
                                    { "duration", "90000" },
                                    { "short", "1999" },
                                    { "APP_friendlyDuration:", "" },
                                    { "APP_friendlyNumber:", "" },
                                    { "APP_friendlyFilesize:", "" },
                                    { "APP_isEmpty:", "" },
                                    { "APP_isNotEmpty:", "" } });

    struct Row { const char* text; juce::String expanded; };
    // Durations are in milliseconds and cut to whole seconds: 90000 becomes 90 seconds, and 1999
    // becomes 1, not 2. If an inner key has no value, the function around it is left standing as
    // well. A number of -1 is shown as "~", while 2.25 is shown with one decimal and 7 with none.
    const Row rows[] = {
        { "padInfo{{focusedName}}", "padInfo2" },
        { "{{focusedName}}-{{focusedName}}", "2-2" },
        { "{{FocusedName}}", "{{FocusedName}}" },
        { "{{missing}}", "{{missing}}" },
        { "{{APP_friendlyDuration:{{duration}}}}", juce::RelativeTime::seconds (90).getDescription() },
        { "{{APP_friendlyDuration:{{short}}}}", juce::RelativeTime::seconds (1).getDescription() },
        { "{{APP_friendlyDuration:0}}", "0 secs" },
        { "{{APP_friendlyDuration:{{missing}}}}", "{{APP_friendlyDuration:{{missing}}}}" },
        { "{{APP_friendlyNumber:-1}}", "~" },
        { "{{APP_friendlyNumber:-1.0}}", "~" },
        { "{{APP_friendlyNumber:2.25}}", juce::String (2.25, 1) },
        { "{{APP_friendlyNumber:7}}", "7" },
        { "{{APP_friendlyNumber:nan.}}", "0.0" },
        { "{{APP_friendlyFilesize:2048}}", juce::File::descriptionOfSizeInBytes (2048) },
        { "{{APP_isEmpty:}}", "true" },
        { "{{APP_isNotEmpty:}}", "false" },
        { "{{APP_isEmpty:{{focusedName}}}}", "false" },
        { "{{APP_friendlyDate:0}}", "{{APP_friendlyDate:0}}" },
        { "}} a {{", "}} a {{" },
        { "{{focusedName}} {{", "2 {{" },
        { "{{APP_isEmpty:", "{{APP_isEmpty:" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (expandAppFunctions (row.text, values), row.expanded) << row.text;

    // With no values at all the template comes back as it was.
    EXPECT_EQ (expandAppFunctions ("{{focusedName}}", {}), "{{focusedName}}");
}

TEST (Placeholders, DatesBeyondAnyCalendarAreBounded)
{
    const auto values = valuesOf ({ { "APP_friendlyDate:", "" } });

    // Zero, the largest signed 64-bit number, and a negative one too long for 64 bits. The date
    // itself is not compared, only that the placeholder gave way to some text.
    for (auto seconds : { "0", "9223372036854775807", "-99999999999999999999" })
    {
        const auto text = expandAppFunctions (juce::String ("{{APP_friendlyDate:") + seconds + "}}", values);
        EXPECT_FALSE (text.contains ("{{")) << seconds;
        EXPECT_TRUE (text.isNotEmpty());
    }
}

TEST (Placeholders, ValuesAreInsertedAsTextAndNeverExpandedAgain)
{
    // The first value looks like a placeholder for the second, so a second pass over the result
    // would show "leaked".
    const auto values = valuesOf ({ { "name", "{{secret}}" },
                                    { "secret", "leaked" },
                                    { "quote", "x'); run('evil" },
                                    { "APP_isEmpty:", "" } });

    EXPECT_EQ (expandAppFunctions ("{{name}}", values), "{{secret}}");
    // Only the "secret" written in the template is filled. The one that arrives as the value of
    // "name" stays, which gives "leaked{{secret}}".
    EXPECT_EQ (expandAppFunctions ("{{secret}}{{name}}", values), "leaked{{secret}}");
    // The quote and brackets arrive unchanged; the expansion adds no quoting of its own.
    EXPECT_EQ (expandAppFunctions ("onClick{{quote}}", values), "onClickx'); run('evil");

    // A value does not become part of another key.
    EXPECT_EQ (expandAppFunctions ("{{na{{secret}}}}", valuesOf ({ { "secret", "me" }, { "name", "no" } })),
               "{{name}}");

    // Shown as it is: a name from outside may hold braces.
    PlaceholderString text ("{{name}}");
    // The shown text still has braces afterwards, yet it counts as resolved: what matters is
    // whether the template's keys had values, not how the result looks.
    text.applyValues (values);
    EXPECT_EQ (text.getText(), "{{secret}}");
    EXPECT_TRUE (text.isResolved());
}

TEST (Placeholders, ATextIsResolvedOnceEveryPlaceholderHasItsValue)
{
    // The third case shows "{{b}} and {{b}}": the first comes from the value of a, the second is
    // the template's own and has no value, so the text is unresolved. A function needs its own
    // entry as well as its argument, which is why a duration of "7" alone is not enough.
    const struct
    {
        const char* templateText;
        std::vector<std::pair<const char*, const char*>> values;
        bool resolved;
    } cases[] = {
        { "{{fileName}}", { { "fileName", "it's a \"tone\" {{fileName}}.wav" } }, true },
        { "{{fileName}}", { { "fileName", "}}" } }, true },
        { "{{a}} and {{b}}", { { "a", "{{b}}" } }, false },
        { "{{APP_friendlyDuration:{{duration}}}}", { { "duration", "{{7}}" }, { "APP_friendlyDuration:", "" } }, true },
        { "{{APP_friendlyDuration:{{duration}}}}", { { "duration", "7" } }, false },
        { "{{fileName}}", {}, false },
    };
    for (const auto& c : cases)
    {
        juce::StringPairArray values (true);
        for (const auto& [key, value] : c.values)
            values.set (key, value);
        PlaceholderString text (c.templateText);
        text.applyValues (values);
        EXPECT_EQ (text.isResolved(), c.resolved) << c.templateText << " shows " << text.getText();
    }
}

TEST (Placeholders, HostileTextsEndQuickly)
{
    const auto values = valuesOf ({ { "a", "b" }, { "APP_isEmpty:", "" } });

    // Between 400,000 and 1,600,000 characters each. Work that grows with the square of the length
    // would seem to hang here, and the last text nests 100,000 deep, where one recursive call per
    // level could use up the stack.
    for (const auto& text : { juce::String::repeatedString ("}}{{", 200000), juce::String::repeatedString ("{{", 200000),
                              juce::String::repeatedString ("{{a}}", 200000),
                              juce::String::repeatedString ("{{APP_isEmpty:", 100000) + juce::String::repeatedString ("}}", 100000) })
    {
        juce::StringArray keys;
        extractPlaceholderKeys (text, keys);
        const auto expanded = expandAppFunctions (text, values);
        EXPECT_FALSE (expanded.contains ("{{a}}"));
    }
}

TEST (Placeholders, AStringKeepsItsTemplateAcrossValues)
{
    // Empty, so there is nothing left to fill.
    PlaceholderString text;
    EXPECT_TRUE (text.isResolved());

    // The result tells whether the text changed, so setting the same template again gives false.
    EXPECT_TRUE (text.setText ("padInfo{{focusedName}}", false));
    EXPECT_FALSE (text.setText ("padInfo{{focusedName}}", false));
    EXPECT_FALSE (text.isResolved());
    EXPECT_TRUE (text.hasPlaceholders());

    EXPECT_TRUE (text.applyValues (valuesOf ({ { "focusedName", "2" } })));
    EXPECT_EQ (text.getText(), "padInfo2");
    EXPECT_TRUE (text.isResolved());

    // Assigning the template does not drop the values from the last applyValues.
    text = "padInfo{{focusedName}}";
    EXPECT_EQ (text.getText(), "padInfo2") << "the template is resolved with the values held so far";

    // New values replace the old set and are not merged into it: focusedName is gone, so its
    // placeholder shows again.
    EXPECT_TRUE (text.applyValues (valuesOf ({ { "other", "x" } })));
    EXPECT_EQ (text.getText(), "padInfo{{focusedName}}");
    EXPECT_FALSE (text.isResolved());

    // Has braces but no complete pair. That is found out only when values are applied: the call
    // reports no change, yet the text counts as resolved from then on.
    PlaceholderString lone ("a}}b{{");
    EXPECT_FALSE (lone.isResolved());
    EXPECT_FALSE (lone.applyValues ({}));
    EXPECT_TRUE (lone.isResolved()) << "a text without a complete placeholder has no template";
    EXPECT_FALSE (lone.hasPlaceholders());

    // Taken while unresolved, so the copy must bring along the template's key and not just the
    // shown text.
    PlaceholderString copy (text);
    EXPECT_EQ (copy.getText(), text.getText());
    EXPECT_EQ (copy.getPlaceholderKeys(), juce::StringArray ("focusedName"));
}

TEST (Placeholders, ClassListsSplitFindAndResolveTheirEntries)
{
    PlaceholderStringArray classes;
    // Two spaces enclose an empty entry, which is kept and counted: "a", "" and "b". An empty
    // list, by contrast, adds none.
    EXPECT_EQ (classes.addClassTokens ("a  b", false), 3);
    EXPECT_EQ (classes.joinTexts(), "a, , b");
    EXPECT_EQ (classes.addClassTokens ("", false), 0);

    classes.clear();
    // The quoted part stays one entry in spite of its space, and keeps its quotes.
    EXPECT_EQ (classes.addClassTokens ("\"x y\" pad{{n}}", true), 2);
    EXPECT_TRUE (classes.containsText ("\"x y\""));
    EXPECT_EQ (classes.collectKeys(), juce::StringArray ("n"));

    EXPECT_TRUE (classes.applyValuesToAll (valuesOf ({ { "n", "3" } })));
    EXPECT_TRUE (classes.containsText ("pad3"));

    // The list now holds the quoted entry, pad3, PAD3 and pad3. One removal that ignores case
    // takes all three, including the pad3 that came from a template.
    classes.addClassTokens ("PAD3 pad3", false);
    classes.removeText ("pad3", true);
    EXPECT_EQ (classes.joinTexts(), "\"x y\"");

    PlaceholderStringArray many;
    // Of 100,000 names only maxStyleRepeats are taken, and the result counts those added, not
    // those offered.
    EXPECT_EQ (many.addClassTokens (juce::String::repeatedString ("c ", 100000), false), maxStyleRepeats);
}

} // namespace PlaceholdersTest
