/*
 * Feeds shader sources with a JSON header in their leading comment to the parser and checks what
 * it keeps. The first tests cover inputs and imported pictures, whose unusable entries are dropped
 * one by one while the rest is kept. The next ones cover texts refused as a whole, after which the
 * header parsed before must still be there. The last ones follow a value through ShaderInput,
 * which holds it in the declared bounds for the shader and translates it to and from the 0 to 1 of
 * a control.
 */
#include "video/media/IsfHeader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace video_test
{
namespace isf_header_test
{

using video::IsfHeader;

// The header has to sit in a block comment ahead of the code; the body is the same small shader
// each time.
juce::String withHeader (const juce::String& json)
{
    return "/*" + json + "*/\nvoid main() { gl_FragColor = vec4(1.0); }\n";
}

TEST (IsfHeader, AFloatInputGetsItsDefaultAndTheStandardBounds)
{
    IsfHeader header;
    // MIN and MAX are left out, so 0 and 1 are expected for them. The 3 among the categories is no
    // text and is skipped without failing the parse.
    ASSERT_TRUE (header.parse (withHeader (R"({"INPUTS": [{"NAME": "speed", "TYPE": "float", "DEFAULT": 0.25}],
                                              "CATEGORIES": ["A", 3, "B"], "CREDIT": "me"})")));
    const auto inputs = header.getInputs();
    ASSERT_EQ (1, inputs.size());
    EXPECT_EQ ("speed", inputs[0].name);
    EXPECT_EQ ("float", inputs[0].type);
    EXPECT_EQ (0.25, (double) inputs[0].value);
    EXPECT_EQ (0.0, (double) inputs[0].minimum);
    EXPECT_EQ (1.0, (double) inputs[0].maximum);
    EXPECT_EQ (juce::StringArray ({ "A", "B" }), header.getCategories());
    EXPECT_EQ ("me", header.getCredit());
}

TEST (IsfHeader, OnlyInputsASourceMayDeclareAreKept)
{
    IsfHeader header;
    // Names must be a single plain identifier that is neither reserved nor already in use, and of
    // the two called "ok" the first stays. A bad name or type drops the input, whereas a bad
    // default or bounds in the wrong order are mended and the input stays.
    ASSERT_TRUE (header.parse (withHeader (R"({"INPUTS": [
        {"NAME": "ok", "TYPE": "float"},
        {"NAME": "ok", "TYPE": "bool"},
        {"NAME": "x; uniform float y", "TYPE": "float"},
        {"NAME": "gl_FragColor", "TYPE": "float"},
        {"NAME": "TIME", "TYPE": "float"},
        {"NAME": "uniform", "TYPE": "float"},
        {"NAME": "9lives", "TYPE": "float"},
        {"NAME": "a__b", "TYPE": "float"},
        {"NAME": "fine", "TYPE": "float; discard"},
        {"NAME": "名前", "TYPE": "float"},
        "not an object",
        {"NAME": "tint", "TYPE": "color", "DEFAULT": [1, 0.5, 0, 1]},
        {"NAME": "bad_tint", "TYPE": "color", "DEFAULT": [1, "x", 0]},
        {"NAME": "level", "TYPE": "float", "DEFAULT": 50, "MIN": 20, "MAX": 10},
        {"NAME": "huge", "TYPE": "float", "DEFAULT": 1e999},
        {"NAME": "floor", "TYPE": "float", "MIN": 2, "MAX": 3}
    ]})")));
    const auto inputs = header.getInputs();
    juce::StringArray names;
    for (const auto& input : inputs)
        names.add (input.name);
    // Also fixes the order, which the indexes below rely on: 1 is tint, 2 bad_tint, 3 level, 4
    // huge, 5 floor.
    EXPECT_EQ (juce::StringArray ({ "ok", "tint", "bad_tint", "level", "huge", "floor" }), names);
    EXPECT_EQ (4, inputs[1].value.getArray()->size());
    EXPECT_EQ (0.0, (double) inputs[2].value) << "not a colour: no default";
    // MIN 20 and MAX 10 are swapped to 10 and 20, and the default of 50 then comes down to 20.
    EXPECT_EQ (10.0, (double) inputs[3].minimum) << "bounds in order";
    EXPECT_EQ (20.0, (double) inputs[3].value) << "the default within them";
    EXPECT_TRUE (std::isfinite ((double) inputs[4].value));
    EXPECT_EQ (2.0, (double) inputs[5].value) << "no default: the bound nearest 0";
}

TEST (IsfHeader, ImportedPicturesAreReadInEitherFormAndOnlyUnderNamesOfTheirOwn)
{
    struct Case
    {
        const char* imported;
        const char* expected; // "name=path" joined by spaces
    };
    // In the object form the key is the name, in the list form NAME is. An entry that does not fit
    // is passed over and the ones after it are still read, which is why "ok" survives at the end
    // of its case.
    const Case cases[] = {
        { R"({ "logo": { "PATH": "logo.png" }, "grain": { "PATH": "textures/grain.jpg" } })", "logo=logo.png grain=textures/grain.jpg" },
        { R"([ { "NAME": "logo", "PATH": "logo.png" }, { "NAME": "second", "PATH": "b.png" } ])", "logo=logo.png second=b.png" },
        // An input's and a buffer's names, a reserved word, a repeated name, a PATH that is no text or empty.
        { R"({ "level": { "PATH": "a.png" }, "buffer": { "PATH": "b.png" }, "half": { "PATH": "c.png" },
               "gl_x": { "PATH": "d.png" }, "n": { "PATH": 5 }, "e": { "PATH": "" }, "f": "f.png", "ok": { "PATH": "ok.png" } })",
          "ok=ok.png" },
        { R"([ { "NAME": "twice", "PATH": "a.png" }, { "NAME": "twice", "PATH": "b.png" }, "junk", 7 ])", "twice=a.png" },
        { R"("logo.png")", "" },
    };
    for (const auto& c : cases)
    {
        IsfHeader header;
        // The surrounding header declares an input "level" and a pass target "buffer", so that
        // imports under these names collide. The second pass has no target and must not disturb
        // the parse.
        ASSERT_TRUE (header.parse (withHeader (juce::String (R"({ "INPUTS": [ { "NAME": "level", "TYPE": "float" } ],
            "PASSES": [ { "TARGET": "buffer" }, {} ], "IMPORTED": )") + c.imported + " }")));
        juce::StringArray found;
        for (const auto& picture : header.getImports())
            found.add (picture.name + "=" + picture.path);
        EXPECT_EQ (juce::String (c.expected), found.joinIntoString (" ")) << c.imported;
    }

    // The names p0 to p39 differ, so none is dropped as a repeat and only the limit can shorten
    // the list. The count of 40 must stay above maxImports for that. Sharing one path is allowed.
    juce::String many;
    for (int i = 0; i < 40; ++i)
        many << (i > 0 ? ", " : "") << "{ \"NAME\": \"p" << i << "\", \"PATH\": \"p.png\" }";
    IsfHeader header;
    ASSERT_TRUE (header.parse (withHeader ("{ \"IMPORTED\": [ " + many + " ] }")));
    EXPECT_EQ ((size_t) IsfHeader::maxImports, header.getImports().size());
}

TEST (IsfHeader, WhatIsNoHeaderLeavesThePreviousOne)
{
    IsfHeader header;
    ASSERT_TRUE (header.parse (withHeader (R"({"INPUTS": [{"NAME": "a", "TYPE": "float"}]})")));
    // Nesting this deep could exhaust the stack of a parser that calls itself for each bracket, so
    // it has to be refused, not followed down.
    const juce::String deep = juce::String::repeatedString ("[", 100000);
    // The first texts have no complete comment or no JSON object in it. The later ones break
    // strict JSON: words after the object, a trailing comma, single quotes, half a surrogate pair,
    // a raw tab inside a string, and NaN.
    for (const auto& text : { juce::String ("void main() {}"), juce::String ("/* {} "), juce::String ("*/ {} /*"),
                              juce::String ("/**/"), juce::String ("/* not json */"), juce::String ("/* [1, 2] */"),
                              "/*" + deep + "*/", "/* {\"INPUTS\": " + deep + " */",
                              "/* {\"CREDIT\": " + juce::String::repeatedString ("9", 40) + "} */",
                              // what the toolkit's own parser lets through
                              juce::String ("/* {\"INPUTS\": []} and then some words */"), juce::String ("/* {\"INPUTS\": [1,]} */"),
                              juce::String ("/* {\"CREDIT\": 'me'} */"), juce::String ("/* {\"CREDIT\": \"\\ud800\"} */"),
                              juce::String ("/* {\"CREDIT\": \"a\tb\"} */"), juce::String ("/* {\"MAX\": NaN} */") })
    {
        // Only the start is printed, as some of these texts are 100000 characters long.
        EXPECT_FALSE (header.parse (text)) << text.substring (0, 30);
        // The one input "a" comes from the header parsed at the start, so a refused text must not
        // clear or half replace it.
        EXPECT_EQ (1, header.getInputs().size());
    }
    const char overlong[] = "/*{\"INPUTS\": [{\"NAME\": \"a\xc0\xaf\", \"TYPE\": \"float\"}]}*/";
    // Raw bytes are passed because c0 af is not valid UTF-8; the size leaves out the terminating
    // zero.
    EXPECT_FALSE (header.parseBytes (overlong, sizeof (overlong) - 1));
    EXPECT_TRUE (header.isValid());
}

// JUCE's parser sums the digits before a number's point in a 64-bit integer and its exponent's in an
// int: texts that would overflow them are refused, while any number of digits after the point, as
// colour defaults written by other tools carry, is read.
TEST (IsfHeader, NumbersAreReadWhereverJucesParserReadsThemSafely)
{
    // The limit is on the count of digits: 18 before the point are read, 19 are refused even where
    // the number would still fit 64 bits. Leading zeros of an exponent do not count, so
    // 1.5e000000000000000003 is 1500. A very negative exponent simply gives 0.
    const struct
    {
        const char* number;
        bool read;
        double value;
    } cases[] = {
        { "0.95969659090042114", true, 0.95969659090042114 },
        { "0.1234567890123456789012345678901234567890", true, 0.12345678901234568 },
        { "123456789012345678", true, 123456789012345678.0 },
        { "1234567890123456789", false, 0 },
        { "-1234567890123456789.5", false, 0 },
        { "1.5e000000000000000003", true, 1500.0 },
        { "1e-999999999", true, 0.0 },
        { "1e9999999999", false, 0 },
        { "2.5E+12345678901", false, 0 },
    };
    for (const auto& c : cases)
    {
        IsfHeader header;
        // CREDIT holds a text that looks like a number with a far too long exponent. Digits inside
        // a string must not be judged as a number, or the readable cases would be refused too.
        const auto text = withHeader (juce::String (R"({"INPUTS": [{"NAME": "c", "TYPE": "color", "DEFAULT": [)") + c.number
                                      + R"(, 0, 0, 1]}], "CREDIT": "0.12345678901234567890123e99999999999"})");
        ASSERT_EQ (c.read, header.parse (text)) << c.number;
        if (c.read)
            EXPECT_DOUBLE_EQ (c.value, (double) header.getInputs()[0].defaultValue[0]) << c.number;
    }
}

struct BoundsCase
{
    // Kept as text because they are pasted into the JSON unchanged, which allows 1e999 or a quoted
    // word in place of a number.
    const char *minimum, *maximum, *fallback;
    double uniform, normalised; // as parsed
    double control, controlled, readBack; // a control's 0..1 value, what the shader then receives, what the control reads
};

/** Near, relative to the size of what is expected: some cases sit at the ends of the doubles. */
void expectClose (double expected, const juce::var& actual)
{
    // A var holding nothing or a text would convert to 0 and pass wherever 0 is expected, so the
    // type is checked first.
    ASSERT_TRUE (actual.isDouble() || actual.isInt()) << actual.toString();
    // The margin grows with the expected value, about 5e287 for 5e299, and never falls below
    // 1e-12.
    EXPECT_NEAR (expected, (double) actual, 1e-12 * std::max (1.0, std::abs (expected)));
}

TEST (IsfHeader, AFloatReachesTheShaderAsDeclaredAndItsControlsInZeroToOne)
{
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // With bounds 10 and 20 a default of 12 is (12 - 10) / 10 = 0.2 for the control, and a control
    // at 0.5 sends 15. Equal bounds leave no width to divide by, so the control reads 0. Between
    // -1.7e308 and 1.7e308 the width itself exceeds the largest double, so it cannot be formed by
    // a plain subtraction.
    const BoundsCase cases[] = {
        { "0", "10", "5", 5.0, 0.5, 0.25, 2.5, 0.25 },
        { "10", "20", "12", 12.0, 0.2, 0.5, 15.0, 0.5 },
        { "0", "1", "0.25", 0.25, 0.25, 1.0, 1.0, 1.0 },
        { "20", "10", "12", 12.0, 0.2, 1.0, 20.0, 1.0 }, // bounds the wrong way round are taken in order
        { "3", "3", "7", 3.0, 0.0, 0.5, 3.0, 0.0 }, // nothing to choose between
        { "-1e300", "1e300", "0", 0.0, 0.5, 0.75, 5e299, 0.75 },
        { "-1.7e308", "1.7e308", "1.7e308", 1.7e308, 1.0, 0.5, 0.0, 0.5 },
        { "0", "10", "50", 10.0, 1.0, 7.0, 10.0, 1.0 }, // a control beyond 1 stops at the bound
        { "0", "10", "1e999", 0.0, 0.0, -3.0, 0.0, 0.0 }, // an infinite default is no default
        { "1e999", "10", "5", 5.0, 0.5, nan, 5.0, 0.5 }, // neither is an infinite bound; NaN changes nothing
        { "0", "10", "\"junk\"", 0.0, 0.0, 0.1, 1.0, 0.1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String ("MIN ") + c.minimum + ", MAX " + c.maximum + ", DEFAULT " + c.fallback);
        IsfHeader header;
        ASSERT_TRUE (header.parse (withHeader (juce::String (R"({"INPUTS": [{"NAME": "level", "TYPE": "float", "MIN": )")
                                               + c.minimum + ", \"MAX\": " + c.maximum + ", \"DEFAULT\": " + c.fallback + "}]}")));
        ASSERT_EQ (1, header.getInputs().size());
        auto input = header.getInputs()[0];
        expectClose (c.uniform, input.getUniformValue());
        expectClose (c.normalised, input.getNormalisedValue());

        // Set only after the declared default has been checked, as it replaces the value; for NaN
        // the default must still be read back.
        input.setNormalisedValue (c.control);
        expectClose (c.controlled, input.getUniformValue());
        expectClose (c.readBack, input.getNormalisedValue());
    }
}

TEST (IsfHeader, ValuesThatAreNoNumbersPassUnchangedAndNoneThatIsNotFiniteIsTaken)
{
    video::ShaderInput input;
    input.setValue (std::numeric_limits<double>::infinity());
    EXPECT_EQ (0.0, (double) input.getUniformValue());
    // A bool is not scaled or turned into a number, so the same value comes back from both
    // getters.
    input.setNormalisedValue (true);
    EXPECT_EQ (juce::var (true), input.getUniformValue());
    EXPECT_EQ (juce::var (true), input.getNormalisedValue());
    juce::Array<juce::var> colour { 0.0, 0.5, 1.0 };
    input.setNormalisedValue (colour);
    EXPECT_EQ (juce::var (colour), input.getNormalisedValue());

    // A colour input takes a list of three or four finite numbers and keeps it through anything else.
    video::ShaderInput tint;
    // Set before any value, because the type decides what is accepted: the untyped input above
    // took a bool and a list alike.
    tint.type = "color";
    const juce::Array<juce::var> kept { 0.1, 0.2, 0.3, 1.0 };
    tint.setNormalisedValue (kept);
    // In turn: a list with a NaN, one too short, one too long, one with a text in it, a single
    // number, and nothing at all.
    const juce::var refused[] = { juce::Array<juce::var> { 0.1, std::numeric_limits<double>::quiet_NaN(), 0.3 },
                                  juce::Array<juce::var> { 0.1, 0.2 },
                                  juce::Array<juce::var> { 0.1, 0.2, 0.3, 0.4, 0.5 },
                                  juce::Array<juce::var> { "red", 0.2, 0.3 },
                                  0.5,
                                  juce::var() };
    for (size_t i = 0; i < std::size (refused); ++i)
    {
        SCOPED_TRACE ("refused value " + std::to_string (i)); // a NaN is no text the toolkit can make
        const auto& value = refused[i];
        // Both setters have to refuse the value, since either could otherwise replace the kept
        // colour.
        tint.setNormalisedValue (value);
        tint.setValue (value);
        EXPECT_EQ (juce::var (kept), tint.getUniformValue());
    }
}

} // namespace isf_header_test
} // namespace video_test
