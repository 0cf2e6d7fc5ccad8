/*
 * Holds seven string types to one shared set of checks: a table pairs each type object with its
 * own store functions, and most tests loop over that table. A small payload holder carries the
 * stored text through comparing, reading, measuring, drawing and editor checks, then hands it back
 * to its type for release. Storing into fresh data and assigning over old data treat blanks and
 * line breaks differently, so the tests call initialise first and assign second. The last two
 * tests cover the classifier that keeps distinct texts in order.
 */
#include "lube/model/AtomicStringType.h"
#include "lube/model/CaseSensitiveStringClassifier.h"
#include "lube/model/LimitedInsensitiveStringType.h"
#include "lube/model/LimitedTextType.h"
#include "lube/model/TextSearch.h"
#include "lube/model/Value.h"
#include "lube/model/WhitespaceInsensitiveStringType.h"
#include "lube/ui/Extent.h"
#include "lube/ui/StringTypeEditor.h"
#include "lube/ui/Style.h"
#include "tests/lube/model/ValueTextStream.h"

#include <gtest/gtest.h>

namespace string_types_test
{

using lube::ValueData;

/** A payload of one type, released when it goes. */
struct Payload
{
    explicit Payload (const lube::Type& t) : type (t) {}
    // Runs for payloads that were never filled too, as in EditorsOfTheirOwnTypes, so destroy has
    // to accept default data.
    ~Payload() { type.destroy (data); }

    const juce::String& text() const { return lube::StringType::getText (data); }

    // Only a reference: the type has to outlive the payload, which holds for the getInstance
    // objects the tests pass in.
    const lube::Type& type;
    ValueData data;
};

/** Each type's store rules, named. */
struct Rules
{
    const char* name;
    const lube::StringType& type;
    // The tests call this on data that holds no text yet, and assign on data that already does.
    void (*initialise) (ValueData&, const juce::String&);
    void (*assign) (ValueData&, const juce::String&);
};

// Builds one table row for T. The lambdas capture nothing, so they convert to plain function
// pointers, and T is fixed inside each of them. A call through the table therefore reaches the
// initialise and assign of T itself, not those of the StringType reference stored beside them.
template <typename T>
Rules rulesOf (const char* name)
{
    return { name, T::getInstance(),
             [] (ValueData& d, const juce::String& t) { T::getInstance().initialise (d, t); },
             [] (ValueData& d, const juce::String& t) { T::getInstance().assign (d, t); } };
}

// The order of the rows matters: ignoresCase and expected below are matched to them by index. A
// new type needs a row at the same position in both.
const Rules allRules[] = {
    rulesOf<lube::StringType> ("StringType"),
    rulesOf<lube::CaseInsensitiveStringType> ("CaseInsensitiveStringType"),
    rulesOf<lube::LimitedInsensitiveStringType> ("LimitedInsensitiveStringType"),
    rulesOf<lube::TextType> ("TextType"),
    rulesOf<lube::LimitedTextType> ("LimitedTextType"),
    rulesOf<lube::WhitespaceInsensitiveStringType> ("WhitespaceInsensitiveStringType"),
    rulesOf<lube::AtomicStringType> ("AtomicStringType"),
};

// Compares "abc" with "ABC" to tell the two kinds of type apart, then uses "abd" for a result that
// is the same for both. "abd" sorts after "ABC" either way: with case because 'a' (97) is above
// 'A' (65), without case because 'd' is above 'c'.
TEST (StringTypes, OrderWithOrWithoutCase)
{
    const std::pair<const char*, bool> ignoresCase[] = {
        { "StringType", false }, { "CaseInsensitiveStringType", true }, { "LimitedInsensitiveStringType", true },
        { "TextType", false }, { "LimitedTextType", false }, { "WhitespaceInsensitiveStringType", false },
        { "AtomicStringType", true },
    };

    for (size_t i = 0; i < std::size (allRules); ++i)
    {
        const auto& r = allRules[i];
        SCOPED_TRACE (r.name);
        // Catches rows that have slipped out of step with allRules, and stops before a flag is
        // checked against the wrong type.
        ASSERT_STREQ (r.name, ignoresCase[i].first);
        Payload lower (r.type), upper (r.type), other (r.type);
        r.initialise (lower.data, "abc");
        r.initialise (upper.data, "ABC");
        r.initialise (other.data, "abd");

        EXPECT_EQ (r.type.compare (lower.data, upper.data) == 0, ignoresCase[i].second);
        EXPECT_LT (r.type.compare (lower.data, other.data), 0);
        EXPECT_GT (r.type.compare (other.data, upper.data), 0);
        EXPECT_TRUE (r.type.isComparable());
    }
}

// Each type gets a short text with a line break and a text longer than 256 characters, first
// through initialise and then through assign on the same payload.
TEST (StringTypes, InitialiseKeepsBlanksAssignTrimsLineBreaksPerType)
{
    const juce::String input ("  a\r\nb  ");
    const juce::String blanks = juce::String::repeatedString (" ", 10);
    // The line break comes last on purpose: it becomes a blank on initialise in the types that
    // replace breaks, and it is trimmed away by their assign.
    const juce::String tail = juce::String::repeatedString ("x", 290) + "\n";
    const juce::String longInput = blanks + tail;   // 301 characters

    struct Expected
    {
        juce::String initialised, assigned, longInitialised, longAssigned;
    };

    // What a limited type keeps on initialise: the first 256 characters with the blanks counted,
    // so 10 blanks and 246 times "x".
    const juce::String spaced = (blanks + tail).substring (0, 256);
    // Rows follow allRules and carry no names to check. In the types that replace breaks, each
    // break character becomes its own blank, so "\r\n" gives two. The assigned long text of the
    // limited types is 256 times "x": trimming comes before cutting, as the other order would
    // leave only 246. TextType keeps its input unchanged both times, while LimitedTextType trims
    // on assign but keeps inner breaks.
    const Expected expected[] = {
        { "  a  b  ", "a  b", blanks + tail.trimEnd() + " ", tail.trimEnd() },
        { "  a  b  ", "a  b", blanks + tail.trimEnd() + " ", tail.trimEnd() },
        { "  a  b  ", "a  b", spaced, tail.substring (0, 256) },
        { input, input, longInput, longInput },
        { input, "a\r\nb", spaced, tail.substring (0, 256) },
        { "  a  b  ", "a  b", blanks + tail.trimEnd() + " ", tail.trimEnd() },
        { "  a  b  ", "a  b", blanks + tail.trimEnd() + " ", tail.trimEnd() },
    };

    for (size_t i = 0; i < std::size (allRules); ++i)
    {
        const auto& r = allRules[i];
        SCOPED_TRACE (r.name);
        Payload p (r.type);

        r.initialise (p.data, input);
        EXPECT_EQ (p.text(), expected[i].initialised);
        r.assign (p.data, input);
        EXPECT_EQ (p.text(), expected[i].assigned);

        Payload q (r.type);
        r.initialise (q.data, longInput);
        EXPECT_EQ (q.text(), expected[i].longInitialised);
        r.assign (q.data, longInput);
        EXPECT_EQ (q.text(), expected[i].longAssigned);
    }
}

// The letter takes two bytes in UTF-8, so 300 of them are 600 bytes. A limit of 256 bytes would
// leave 128 characters, and the test would see the difference.
TEST (StringTypes, LimitsCountCharactersNotBytes)
{
    const auto text = juce::String::repeatedString (juce::String::charToString (0x00e9), 300);
    Payload p (lube::LimitedTextType::getInstance());
    lube::LimitedTextType::getInstance().initialise (p.data, text);
    EXPECT_EQ (p.text().length(), 256);
}

// Reading trims the blanks at the ends even for TextType, whose own assign keeps them.
TEST (StringTypes, EveryTypeReadsTextByThePlainAssignRule)
{
    for (const auto& r : allRules)
    {
        SCOPED_TRACE (r.name);
        Payload p (r.type);
        lube_model_test::ValueTextStream stream ("\"  two \\\\ \\\"q\\\"  \"");
        ASSERT_TRUE (r.type.fromText (p.data, stream.tokens));
        EXPECT_EQ (p.text(), "two \\ \"q\"");

        // A number is not accepted as text. The refusal has to leave the token unread, so that a
        // caller can try something else with it, and must not touch the text already stored.
        lube_model_test::ValueTextStream refused ("42");
        EXPECT_FALSE (r.type.fromText (p.data, refused.tokens));
        EXPECT_EQ (refused.peek(), lube::ValueScanner::integer);
        EXPECT_EQ (p.text(), "two \\ \"q\"");
    }
}

TEST (StringTypes, CapabilitiesOfTheFamily)
{
    for (const auto& r : allRules)
    {
        SCOPED_TRACE (r.name);
        Payload p (r.type);
        r.initialise (p.data, "Some Text");

        EXPECT_TRUE (r.type.isEditable());
        EXPECT_TRUE (r.type.isPresentable());
        // No viewer component is made although the types are presentable; they draw through
        // present instead.
        EXPECT_EQ (r.type.createViewer (p.data), nullptr);
        EXPECT_TRUE (r.type.isPrettyPrintable());
        EXPECT_EQ (r.type.prettyPrint (p.data), "Some Text");
        EXPECT_TRUE (r.type.isSearchable());
        EXPECT_TRUE (r.type.isSerializable());

        // Comparing addresses is enough to recognise the type, since getInstance gives back the
        // same object each time.
        const bool limitedInsensitive = &r.type == &lube::LimitedInsensitiveStringType::getInstance();
        EXPECT_EQ (r.type.isClassifiable(), limitedInsensitive);
        std::unique_ptr<lube::Classifier> classifier (r.type.createClassifier());
        // The cast gives null both for no classifier and for one of another class, so the other
        // six types may answer with either.
        EXPECT_EQ (dynamic_cast<lube::CaseSensitiveStringClassifier*> (classifier.get()) != nullptr, limitedInsensitive);

        std::unique_ptr<lube::ValueEditor> editor (r.type.createEditor());
        ASSERT_NE (editor, nullptr);
        EXPECT_TRUE (r.type.isEditorOf (p.data, editor.get()));
    }
}

TEST (StringTypes, EditorsOfTheirOwnTypes)
{
    const auto& plain = lube::StringType::getInstance();
    const auto& text = lube::TextType::getInstance();
    std::unique_ptr<lube::ValueEditor> plainEditor (plain.createEditor());
    std::unique_ptr<lube::ValueEditor> textEditor (text.createEditor());
    std::unique_ptr<lube::ValueEditor> caseEditor (lube::CaseInsensitiveStringType::getInstance().createEditor());
    Payload p (plain);

    // The text editor is a plain text editor too; the others are not.
    EXPECT_TRUE (plain.isEditorOf (p.data, textEditor.get()));
    // The relation runs one way: StringType accepts the editor of TextType, but TextType does not
    // accept the plain one.
    EXPECT_FALSE (text.isEditorOf (p.data, plainEditor.get()));
    EXPECT_FALSE (plain.isEditorOf (p.data, caseEditor.get()));
    EXPECT_FALSE (plain.isEditorOf (p.data, nullptr));
}

// The search object is built apart from the types; matches only hands it the text of the payload.
TEST (StringTypes, SearchesMatchThePayloadText)
{
    const lube::TextSearch search ("needle", lube::TextSearch::contains, false, false);
    Payload hit (lube::TextType::getInstance()), miss (lube::TextType::getInstance());
    lube::TextType::getInstance().initialise (hit.data, "a needle here");
    lube::TextType::getInstance().initialise (miss.data, "hay");
    EXPECT_TRUE (hit.type.matches (hit.data, search));
    EXPECT_FALSE (miss.type.matches (miss.data, search));
}

// Measures and draws the same text once through the type and once directly with the style, and
// expects equal results.
TEST (StringTypes, MeasureAndPresentWithTheStyle)
{
    Payload p (lube::StringType::getInstance());
    lube::StringType::getInstance().initialise (p.data, "Shown");
    lube::Style style;
    style.setColour (juce::Colours::red);

    lube::Extent measured, byStyle;
    p.type.measure (p.data, measured, style);
    style.measureText ("Shown", byStyle);
    EXPECT_EQ (measured, byStyle);
    // Guards against two empty extents that would be equal without anything having been measured.
    EXPECT_GT (measured.getPreferred(), 0);

    // Both images start cleared, so pixels that neither drawing touches are equal as well.
    juce::Image presented (juce::Image::ARGB, 80, 20, true), drawn (juce::Image::ARGB, 80, 20, true);
    {
        // The Graphics object ends with its block, so the drawing is finished before pixels are
        // read below.
        juce::Graphics g (presented);
        p.type.present (p.data, g, { 0, 0, 80, 20 }, { 0, 0, 80, 20 }, style);
    }
    {
        juce::Graphics g (drawn);
        style.drawText (g, { 0, 0, 80, 20 }, "Shown");
    }

    // ASSERT stops at the first differing pixel; EXPECT could report up to 1600 failures.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ (presented.getPixelAt (x, y), drawn.getPixelAt (x, y)) << x << ", " << y;
}

// The second "b" is dropped, and the rest are ordered by character code: "B" (66), "a" (97), "b"
// (98). Case counts for lookups too, so "A" is not found.
TEST (CaseSensitiveStringClassifier, KeepsDistinctTextsInExactOrder)
{
    lube::CaseSensitiveStringClassifier classifier;
    for (const auto* text : { "b", "a", "b", "B" })
        classifier.addValue (lube::Value (juce::String (text)));

    const auto& classes = classifier.getClasses();
    ASSERT_EQ (classes.size(), 3);
    EXPECT_EQ (classes.get (0).getString(), "B");
    EXPECT_EQ (classes.get (1).getString(), "a");
    EXPECT_EQ (classes.get (2).getString(), "b");
    EXPECT_TRUE (classes.get (0).isString());

    EXPECT_TRUE (classifier.contains (lube::Value (juce::String ("a"))));
    EXPECT_FALSE (classifier.contains (lube::Value (juce::String ("A"))));
}

// Values are classed by their text, so the number 42 is found again as the string "42".
TEST (CaseSensitiveStringClassifier, ClassesByTextFormAndFromLists)
{
    lube::CaseSensitiveStringClassifier classifier;
    classifier.addValue (lube::Value (juce::String ("two words")));
    classifier.addValue (lube::Value (42));
    EXPECT_TRUE (classifier.contains (lube::Value (juce::String ("two words"))));
    EXPECT_TRUE (classifier.contains (lube::Value (juce::String ("42"))));

    lube::Values list;
    list.add (lube::Value (juce::String ("y")));
    list.add (lube::Value (juce::String ("x")));
    // Replaces the classes gathered so far, which is why 42 is gone afterwards. The list is given
    // as y, x to show that it gets sorted.
    classifier.setClasses (list);
    EXPECT_FALSE (classifier.contains (lube::Value (42)));

    const auto& classes = classifier.getClasses();
    ASSERT_EQ (classes.size(), 2);
    EXPECT_EQ (classes.get (0).getString(), "x");
    EXPECT_EQ (classes.get (1).getString(), "y");
}

} // namespace string_types_test
