#include "base/vice/XmlFromOutside.h"

#include <gtest/gtest.h>

namespace xml_from_outside_test
{

juce::String repeated (const juce::String& piece, int times)
{
    // Not by appending: each append finds the end of the text again.
    return juce::String::repeatedString (piece, times);
}

juce::String nested (int depth)
{
    return repeated ("<e>", depth) + repeated ("</e>", depth);
}

} // namespace xml_from_outside_test

TEST (XmlFromOutside, RefusesWhatTheToolkitMishandlesAndKeepsOrdinaryDocuments)
{
    using namespace xml_from_outside_test;

    struct Row { juce::String text; bool refused; };
    const Row rows[] = {
        { "<a b=\"1\" c='2'><d/> text <e></e></a>", false },
        { "  <?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", false },
        { "<a><!-- <!DOCTYPE x> <?pi?> --></a>", false },
        { "<a><![CDATA[<!DOCTYPE <?pi?> & <b> ]]></a>", false },
        { "<a b=\"x &amp; y &LT; &#65; &#x10FFFF; <b>\">&quot;&#9;</a>", false },
        { "<a>unknown &nbsp; names stay</a>", false },
        { "<a b = \"1\"\n/>", false },
        { "<!DOCTYPE a [<!ENTITY e \"&e;\">]><a>&e;</a>", true },
        { "<a><!ENTITY e \"x\"></a>", true },
        { "<a><?pi?></a>", true },
        { "<?pi?><a/>", true },
        { "<a/><?xml version=\"1.0\"?>", true },
        { "<a>&#0;</a>", true },
        { "<a b=\"&#1;&#x1F;\">&#27;</a>", false },   // control characters of stored text, as the toolkit writes them
        { "<a b=\"&#xD800;\"/>", true },
        { "<a>&#xFFFFFFFF;</a>", true },
        { "<a>&#123456789;</a>", true },
        { "<a>&#x;</a>", true },
        { "<a>&#12a;</a>", true },
        { "<a>&amp</a>", true },
        { "<a>&<b/>;</a>", true },
        { "<a>a && b < c;</a>", false },
        { "<a b=c/>", true },
        { "<a b/>", true },
        { "<a \"b\"/>", true },
        { "<a><!-- open", true },
        { "<a><![CDATA[ open", true },
        { "<a b=\"open", true },
        { "<a", true },
        { "<a></a", true },
        { "< >", true },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vice::findOutsideXmlRefusal (row.text).isNotEmpty(), row.refused) << row.text;
}

TEST (XmlFromOutside, DepthAndSizeAreBoundedBeforeTheToolkitParses)
{
    using namespace xml_from_outside_test;

    juce::String error;
    EXPECT_NE (vice::parseXmlFromOutside (nested (vice::OutsideXmlBounds::defaultMaxDepth), error), nullptr) << error;

    // Each of these overflowed the stack in the toolkit's parser.
    const juce::String deep[] = {
        nested (vice::OutsideXmlBounds::defaultMaxDepth + 1),
        nested (100000),
        // A reference runs to the next ';', swallowing the end tags.
        repeated ("<c>&x</c>;", 100000),
        // A reference that starts with '<' is parsed as elements.
        "<a>&" + repeated ("<c>", 100000) + ";</a>",
        // A value without quotes ends the tag early for the toolkit, and a quote after it opens nothing.
        "<a b=x\"" + repeated ("<c>", 100000) + "\"/>",
        // An entity that names itself.
        "<!DOCTYPE a [<!ENTITY e \"&e;&e;\">]><a>&e;</a>",
    };

    for (const auto& text : deep)
    {
        EXPECT_EQ (vice::parseXmlFromOutside (text, error), nullptr) << text.substring (0, 60);
        EXPECT_TRUE (error.isNotEmpty());
    }

    vice::OutsideXmlBounds bounds;
    bounds.maxBytes = 64;
    EXPECT_EQ (vice::parseXmlFromOutside ("<a>" + repeated ("x", 64) + "</a>", error, bounds), nullptr);
    EXPECT_TRUE (error.contains ("64"));

    bounds.maxDepth = 2;
    EXPECT_NE (vice::parseXmlFromOutside ("<a><b/><b><c/></b></a>", error, bounds), nullptr);
    EXPECT_EQ (vice::parseXmlFromOutside ("<a><b><c></c></b></a>", error, bounds), nullptr);
}

TEST (XmlFromOutside, AcceptedTextParsesAsTheToolkitReadsIt)
{
    juce::String error = "stale";
    const auto xml = vice::parseXmlFromOutside ("<?xml version=\"1.0\"?><a v=\"x &amp; &#x41;\"><b/>t</a>", error);

    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (error.isEmpty());
    EXPECT_EQ (xml->getStringAttribute ("v"), "x & A");
    EXPECT_EQ (xml->getNumChildElements(), 2);

    EXPECT_EQ (vice::parseXmlFromOutside ("<a><b></a>", error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
    EXPECT_EQ (vice::parseXmlFromOutside ("   ", error), nullptr);
    EXPECT_TRUE (error.isNotEmpty());
}
