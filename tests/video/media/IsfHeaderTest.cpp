#include "video/media/IsfHeader.h"

#include <gtest/gtest.h>

namespace video_test
{
namespace isf_header_test
{

using video::IsfHeader;

juce::String withHeader (const juce::String& json)
{
    return "/*" + json + "*/\nvoid main() { gl_FragColor = vec4(1.0); }\n";
}

TEST (IsfHeader, AFloatInputGetsItsDefaultAndTheStandardBounds)
{
    IsfHeader header;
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
    EXPECT_EQ (juce::StringArray ({ "ok", "tint", "bad_tint", "level", "huge", "floor" }), names);
    EXPECT_EQ (4, inputs[1].value.getArray()->size());
    EXPECT_EQ (0.0, (double) inputs[2].value) << "not a colour: no default";
    EXPECT_EQ (10.0, (double) inputs[3].minimum) << "bounds in order";
    EXPECT_EQ (20.0, (double) inputs[3].value) << "the default within them";
    EXPECT_TRUE (std::isfinite ((double) inputs[4].value));
    EXPECT_EQ (2.0, (double) inputs[5].value) << "no default: the bound nearest 0";
}

TEST (IsfHeader, WhatIsNoHeaderLeavesThePreviousOne)
{
    IsfHeader header;
    ASSERT_TRUE (header.parse (withHeader (R"({"INPUTS": [{"NAME": "a", "TYPE": "float"}]})")));
    const juce::String deep = juce::String::repeatedString ("[", 100000);
    for (const auto& text : { juce::String ("void main() {}"), juce::String ("/* {} "), juce::String ("*/ {} /*"),
                              juce::String ("/**/"), juce::String ("/* not json */"), juce::String ("/* [1, 2] */"),
                              "/*" + deep + "*/", "/* {\"INPUTS\": " + deep + " */",
                              "/* {\"CREDIT\": " + juce::String::repeatedString ("9", 40) + "} */" })
    {
        EXPECT_FALSE (header.parse (text)) << text.substring (0, 30);
        EXPECT_EQ (1, header.getInputs().size());
    }
    const char overlong[] = "/*{\"INPUTS\": [{\"NAME\": \"a\xc0\xaf\", \"TYPE\": \"float\"}]}*/";
    EXPECT_FALSE (header.parseBytes (overlong, sizeof (overlong) - 1));
    EXPECT_TRUE (header.isValid());
}

TEST (IsfHeader, InputValuesScaleByTheirBoundsAndRefuseWhatIsNotANumber)
{
    video::ShaderInput input;
    input.minimum = 10.0;
    input.maximum = 20.0;
    input.setNormalisedValue (0.5);
    EXPECT_EQ (15.0, (double) input.value);
    input.setNormalisedValue (std::numeric_limits<double>::quiet_NaN());
    input.setValue (std::numeric_limits<double>::infinity());
    EXPECT_EQ (15.0, (double) input.value);
    input.setValue (3);
    EXPECT_EQ (juce::var (3), input.getUniformValue());
    input.setValue (0.5);
    EXPECT_EQ (15.0, (double) input.getUniformValue());
    input.setNormalisedValue (true);
    EXPECT_TRUE ((bool) input.value);
}

} // namespace isf_header_test
} // namespace video_test
