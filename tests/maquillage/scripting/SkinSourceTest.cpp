/*
 * Exercises the skin sources, which turn a manifest into a list of skins and serve files, pictures
 * and templates from the selected one. A typical test writes a small skin into a temporary folder,
 * opens a source on it with a skin index, -1 for none, and checks what comes back. Selecting a
 * skin fills its argument tables, and texts are then returned with the keywords substituted.
 * Paths, decoding, export and the ids collected through inclusions are checked the same way.
 */
#include "maquillage/scripting/SkinElementIds.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "maquillage/scripting/SkinSourceBinaryData.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "tests/maquillage/scripting/SkinFolder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;
using skin_test_support::consoleHas;
using skin_test_support::SkinFolder;

namespace SkinSourceTest
{

const juce::String singleManifest = R"(<manifest default="true">
  <name>Night</name><description>Dark + calm</description><version>2.1</version><preview>preview.png</preview>
  <parameters>
    <keyword displayName="Background" paramName="{{bg}}" defaultParamValue="222529" paramEditorType="color" visible="false"/>
    <script displayName="Meters" paramName="setMeters" defaultParamValue="true" paramEditorType="boolean" savable="true"/>
    <other paramName="ignored"/>
    <preset presetName="light" displayName="Light" paramEditorType="button">
      <keyword paramName="{{bg}}" paramValue="eeeeee"/>
      <script paramName="setMeters" paramValue="false"/>
    </preset>
  </parameters>
</manifest>)";

// The first skin names its own manifest, the second falls back on manifest.xml under its root, and
// the third has no files in the tests, so it is left out of the list.
const juce::String multiManifest = R"(<manifest hasMultipleSkins="true">
  <skin><relativeRootPath>first/</relativeRootPath><manifestPath>first/own.xml</manifestPath></skin>
  <skin><relativeRootPath>second/</relativeRootPath></skin>
  <skin><relativeRootPath>missing/</relativeRootPath></skin>
</manifest>)";

juce::String skinManifest (const juce::String& name, const juce::String& keyword)
{
    return "<manifest><name>" + name + "</name><parameters><keyword paramName='{{c}}' defaultParamValue='" + keyword
           + "'/></parameters></manifest>";
}

TEST (SkinSource, PicturesWhoseNamesShareAHashStayApart)
{
    // 101 * 'a' + 200 == 101 * 'b' + 'c': the two paths, of one length, share their 64-bit hash.
    const auto folder = test_support::createUniqueTempFolder ("skin-pictures-");
    // The hash multiplies by 101 for each character. With a, b and c being 97, 98 and 99, both
    // sums are 9997, and the folder before and the .png after are the same.
    const auto first = folder.getChildFile (juce::String ("a") + juce::String::charToString ((juce::juce_wchar) 200) + ".png");
    const auto second = folder.getChildFile ("bc.png");
    ASSERT_EQ (first.hashCode64(), second.hashCode64());

    const auto time = juce::Time::getCurrentTime();

    for (const auto& [file, width] : { std::pair { first, 3 }, { second, 5 } })
    {
        juce::Image picture (juce::Image::ARGB, width, 2, true);
        {
            // The inner scope closes the file before its time is set, so a late flush cannot
            // change it again.
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }
        // Equal modification times mean that a cache cannot tell the two files apart by date
        // either.
        file.setLastModificationTime (time);
    }

    EXPECT_EQ (maquillage::SkinFileBytes::loadImageFile (first).getWidth(), 3);
    EXPECT_EQ (maquillage::SkinFileBytes::loadImageFile (second).getWidth(), 5);
    // The repeated load would be 5 wide if the second picture had replaced the first under a
    // shared hash.
    EXPECT_EQ (maquillage::SkinFileBytes::loadImageFile (first).getWidth(), 3);
    folder.deleteRecursively();
}

TEST (SkinSource, ReadsASingleSkinManifestWithItsParametersAndPresets)
{
    SkinFolder skin;
    skin.write ({ { "manifest.xml", singleManifest }, { "application.xml", "<application a='{{bg}}'/>" } });
    SkinSourceFile source (skin.path(), 0);

    ASSERT_EQ (source.getNumSkins(), 1);
    const auto& info = *source.getSkin (0);
    EXPECT_TRUE (info.isDefault);
    EXPECT_TRUE (info.fromManifest);
    EXPECT_EQ (info.name, "Night");
    EXPECT_EQ (info.description, "Dark %2B calm"); // the manifest is XML text
    EXPECT_EQ (info.version, "2.1");
    ASSERT_EQ (info.parameters.size(), 2);
    EXPECT_EQ (info.parameters[0].type, "keyword");
    EXPECT_FALSE (info.parameters[0].visible);
    EXPECT_TRUE (info.parameters[1].savable);
    ASSERT_EQ (info.presets.size(), 1);
    EXPECT_EQ (info.presets[0].values.size(), 2);
    EXPECT_EQ (source.getDefaultSkinIndex(), 0);
    EXPECT_EQ (source.getSkin (1), nullptr);

    EXPECT_EQ (source.getKeywordArgument ("{{BG}}"), "222529"); // names ignore case
    EXPECT_EQ (source.getArgument ("setMeters"), "true");
    EXPECT_EQ (source.getApplicationText(), "<application a='222529'/>");

    source.applyPreset ("light");
    EXPECT_EQ (source.getKeywordArgument ("{{bg}}"), "eeeeee");
    EXPECT_EQ (source.getKeywordArgument ("setMeters"), "false"); // every preset value goes to the keywords
    // Presets are found by their exact presetName; Light is this one's displayName, so the lookup
    // gives an empty preset.
    EXPECT_EQ (source.getPreset (0, "Light").presetName, "");
    // Applying a preset changes the current value, not the default from the manifest.
    EXPECT_EQ (source.getDefaultParameterValue ("{{bg}}"), "222529");
}

TEST (SkinSource, MultiSkinManifestsListTheSkinsWhoseManifestsRead)
{
    SkinFolder skin;
    skin.write ({ { "manifest.xml", multiManifest },
                  { "first/own.xml", skinManifest ("First", "111111") },
                  { "first/application.xml", "<application c='{{c}}'/>" },
                  { "second/manifest.xml", skinManifest ("Second", "222222") },
                  { "second/application.xml", "<application second='{{c}}'/>" } });
    SkinSourceFile source (skin.path(), -1);

    ASSERT_EQ (source.getNumSkins(), 2);
    EXPECT_EQ (source.getSkin (0)->relativeRootPath, "first/");
    EXPECT_EQ (source.getSkin (1)->name, "Second");
    EXPECT_EQ (source.getDefaultSkinIndex(), -1);

    EXPECT_TRUE (source.selectSkin (1));
    EXPECT_EQ (source.getApplicationText(), "<application second='222222'/>");

    // Beyond the count: the selection stays.
    EXPECT_TRUE (source.selectSkin (7));
    EXPECT_EQ (source.getSelectedSkinIndex(), 1);

    // From skin 1 to none empties the tables; from skin 0 to none keeps them.
    source.selectSkin (-1);
    EXPECT_EQ (source.getKeywordArguments().size(), 0);
    source.selectSkin (0);
    EXPECT_EQ (source.getKeywordArgument ("{{c}}"), "111111");
    source.selectSkin (-1);
    EXPECT_EQ (source.getKeywordArgument ("{{c}}"), "111111");
}

TEST (SkinSource, RootsNamingDocumentsAndMissingManifests)
{
    SkinFolder skin;
    skin.write ({ { "main/application.xml", "<application/>" }, { "plain/application.xml", "<application x='1'/>" },
                  { "dotted.skin/manifest.xml", skinManifest ("Dotted", "0") } });

    // A root that names a document needs no manifest: it gives one skin called Default, marked as
    // the default.
    SkinSourceFile document (skin.folder.getChildFile ("main/application.xml").getFullPathName(), -1);
    ASSERT_EQ (document.getNumSkins(), 1);
    EXPECT_EQ (document.getSkin (0)->name, "Default");
    EXPECT_TRUE (document.getSkin (0)->isDefault);
    EXPECT_FALSE (document.getSkin (0)->fromManifest);

    // No manifest: no skins, but files are still served from the root.
    SkinSourceFile plain (skin.folder.getChildFile ("plain").getFullPathName(), -1);
    EXPECT_EQ (plain.getNumSkins(), 0);
    EXPECT_EQ (plain.getApplicationText(), "<application x='1'/>");

    // A folder whose name holds a "." is taken for a document.
    SkinSourceFile dotted (skin.folder.getChildFile ("dotted.skin").getFullPathName(), -1);
    EXPECT_EQ (dotted.getNumSkins(), 0);
}

TEST (SkinSource, SkinIdentifiers)
{
    SkinSourceBinaryData engine;
    // With no path and nothing selected, just an underscore and the index -1 remain.
    EXPECT_EQ (engine.getSkinIdentifier(), "_-1");

    SkinFolder skin;
    skin.write ({ { "manifest.xml", multiManifest }, { "first/own.xml", skinManifest ("First", "1") } });
    SkinSourceFile source (skin.path(), 0);
    source.selectSkin (0);
    const auto id = source.getSkinIdentifier();
    EXPECT_FALSE (id.startsWithChar ('-'));
    EXPECT_FALSE (id.containsAnyOf ("/\\:@"));
    // The id ends in the skin's root first/, its slash turned into a dash, then an underscore and
    // the selected index 0.
    EXPECT_TRUE (id.endsWith ("first-_0"));
}

TEST (SkinSource, PathsThatLeaveTheSkinAreRefused)
{
    SkinFolder outside;
    outside.write ({ { "secret.xml", "secret" } });
    outside.writeBytes ("secret.png", skin_test_support::pngBytes().getData(), skin_test_support::pngBytes().getSize());

    SkinFolder skin;
    skin.write ({ { "application.xml", "<application/>" }, { "styles/in.css", "inside" } });
    // By name link.xml lies inside the skin, but its target is outside, so checking the text of
    // the path alone would let it through.
    ASSERT_TRUE (outside.folder.getChildFile ("secret.xml").createSymbolicLink (skin.folder.getChildFile ("link.xml"), true));
    SkinSourceFile source (skin.path(), -1);

    struct Case
    {
        juce::String path;
        bool refusedWithMessage;
    };

    // The path styles/../../x.xml goes down one folder and up two, which leaves the skin.
    // Backslash and drive-letter forms must be refused as well, whatever the platform. missing.xml
    // stays inside, so it is reported as not existing instead.
    const Case cases[] { { "../" + outside.folder.getFileName() + "/secret.xml", true },
                         { "styles/../../x.xml", true },
                         { outside.folder.getChildFile ("secret.xml").getFullPathName(), true },
                         { "..\\secret.xml", true },
                         { "C:\\secret.xml", true },
                         { "link.xml", true },
                         { "missing.xml", false } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (source.getFileText (c.path), "") << c.path;
        EXPECT_EQ (source.createInputStream (c.path), nullptr) << c.path;
        // The console is shared by the whole process, so the search is for the full message with
        // this case's path, not for just any refusal.
        EXPECT_EQ (consoleHas ("Skin path refused, it leaves the skin: " + c.path), c.refusedWithMessage) << c.path;
    }

    EXPECT_TRUE (consoleHas ("Element not found: missing.xml does not exist."));
    EXPECT_EQ (source.getFileText ("styles/in.css"), "inside");

    // A picture by its full path outside the skin is not loaded either.
    EXPECT_FALSE (source.getImage (outside.folder.getChildFile ("secret.png").getFullPathName(), -1).isValid());
}

TEST (SkinSource, TextsAreStrictUtf8AndKeywordsAreReplaced)
{
    SkinFolder skin;
    skin.write ({ { "manifest.xml", skinManifest ("K", "abc") } });
    // C0 80 is an overlong form of the null character, which strict UTF-8 forbids; E2 82 AC is a
    // valid euro sign.
    const char overlong[] = "a\xC0\x80{{c}}+\xE2\x82\xAC";
    skin.writeBytes ("text.txt", overlong, sizeof (overlong) - 1);
    skin.writeBytes ("text.xml", overlong, sizeof (overlong) - 1);
    SkinSourceFile source (skin.path(), 0);

    const auto text = source.getFileText ("text.txt");
    // Each invalid byte becomes its own U+FFFD, so two appear. The literal is split because the
    // letters of abc would otherwise be read as more hex digits of \xBD.
    EXPECT_EQ (text, juce::String::fromUTF8 ("a\xEF\xBF\xBD\xEF\xBF\xBD" "abc+\xE2\x82\xAC"));
    // Files ending in .xml also have + escaped as %2B; the .txt file keeps it.
    EXPECT_EQ (source.getFileText ("text.xml"), text.replace ("+", "%2B"));
}

// The part after the question mark names the words to replace: NAME=x puts x at both NAMEs, {{c}}
// comes from the skin's keywords, and AAA stays because the query does not mention it.
TEST (SkinSource, TemplatesReplaceTheirArguments)
{
    SkinFolder skin;
    skin.write ({ { "manifest.xml", skinManifest ("T", "kw") },
                  { "t.xml", "<b v='NAME' w='NAME' k='{{c}}' o='AAA'/>" },
                  { "hash.js", "Aa BB" } });
    SkinSourceFile source (skin.path(), 0);

    struct Case
    {
        const char* source;
        const char* expected;
    };

    // %eval( 2*3 )% is computed to 6, while an empty or endlessly recursive expression leaves its
    // text in place. In a%2Bb+c the + becomes a space but %2B stays, and the bytes C0 80 give two
    // U+FFFD.
    const Case cases[] { { "t.xml?NAME=x", "<b v='x' w='x' k='kw' o='AAA'/>" },
                         { "t.xml?NAME=%eval( 2*3 )%", "<b v='6' w='6' k='kw' o='AAA'/>" },
                         { "t.xml?NAME=%eval()%", "<b v='%eval()%' w='%eval()%' k='kw' o='AAA'/>" },
                         { "t.xml?NAME=%eval((function f(){return f()})())%",
                           "<b v='%eval((function f(){return f()})())%' w='%eval((function f(){return f()})())%' k='kw' o='AAA'/>" },
                         { "t.xml?NAME=a%2Bb+c", "<b v='a%2Bb c' w='a%2Bb c' k='kw' o='AAA'/>" },
                         { "t.xml?NAME=%C0%80", "<b v='\xEF\xBF\xBD\xEF\xBF\xBD' w='\xEF\xBF\xBD\xEF\xBF\xBD' k='kw' o='AAA'/>" } };

    for (const auto& c : cases)
    {
        source.clearTemplateCache();
        EXPECT_EQ (source.loadTemplate (c.source), juce::String::fromUTF8 (c.expected)) << c.source;
    }

    // Overlapping occurrences count; each replacement shifts the ones after it.
    source.clearTemplateCache();
    // AA is found in AAA at offsets 0 and 1. The first replacement gives zA and moves the second
    // position back by one, to 0, where zA is replaced by z.
    EXPECT_EQ (source.loadTemplate ("t.xml?AA=z"), "<b v='NAME' w='NAME' k='kw' o='z'/>");

    // Two names with the same hash: the later value is used at the positions of both.
    EXPECT_EQ (source.loadTemplate ("hash.js?Aa=1&BB=2"), "2 2");

    // Positions are found once per path: a name not searched for the first time stays.
    source.clearTemplateCache();
    EXPECT_EQ (source.loadTemplate ("t.xml?NAME=one"), "<b v='one' w='one' k='kw' o='AAA'/>");
    EXPECT_EQ (source.loadTemplate ("t.xml?NAME=second"), "<b v='second' w='second' k='kw' o='AAA'/>");
    // The positions of NAME are known but the query gives it no value, so both words come back
    // unreplaced.
    EXPECT_EQ (source.loadTemplate ("t.xml?AAA=no"), "<b v='NAME' w='NAME' k='kw' o='AAA'/>");
    source.clearTemplateCache();
    EXPECT_EQ (source.loadTemplate ("t.xml?AAA=yes"), "<b v='NAME' w='NAME' k='kw' o='yes'/>");
}

TEST (SkinSource, PicturesAndDrawings)
{
    SkinFolder skin;
    const auto png = skin_test_support::pngBytes();
    // The fill comes from a keyword and the stroke from the query, so icon.svg needs both
    // replacements; slice-map is extra data that is no part of standard SVG.
    skin.write ({ { "manifest.xml", skinManifest ("P", "ff0000") },
                  { "icon.svg", "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' height='10' "
                                "fill='#{{c}}' stroke='#COLOUR'/><zentrova-data slice-map='1,2,3,4'/></svg>" },
                  { "broken.svg", "<svg><rect" } });
    skin.writeBytes ("images/p.png", png.getData(), png.getSize());
    SkinSourceFile source (skin.path(), 0);
    source.selectSkin (0);

    EXPECT_EQ (source.getImage ("images/p.png", -1).getWidth(), 2);
    // The skin has no keyword {{name}}, so the path stays unresolved and no picture is loaded.
    EXPECT_FALSE (source.getImage ("images/{{name}}.png", -1).isValid());
    EXPECT_FALSE (source.getImage ({}, -1).isValid());

    const auto svg = source.getDrawable ("icon.svg?COLOUR=00ff00");
    ASSERT_NE (svg, nullptr);
    // The slice-map attribute is handed on as a property of the drawable; the bitmap checked next
    // carries none.
    EXPECT_EQ (svg->getProperties()["slice-map"].toString(), "1,2,3,4");

    const auto picture = source.getDrawable ("images/p.png");
    ASSERT_NE (picture, nullptr);
    EXPECT_FALSE (picture->getProperties().contains ("slice-map"));

    // Markup that does not parse and a file that is missing both give null, not an empty drawable.
    EXPECT_EQ (source.getDrawable ("broken.svg"), nullptr);
    EXPECT_EQ (source.getDrawable ("nothing.svg"), nullptr);
}

TEST (SkinSource, ExportCopiesTheSkinsFilesAndReplacesExistingOnes)
{
    SkinFolder skin;
    skin.write ({ { "manifest.xml", multiManifest },
                  { "first/own.xml", skinManifest ("First", "1") },
                  { "first/application.xml", "<application/>" },
                  { "first/styles/a.css", "a" },
                  { "second/manifest.xml", skinManifest ("Second", "2") } });
    SkinSourceFile source (skin.path(), 0);

    SkinFolder target;
    // The old text is longer than the new one, so bytes left over from writing on top without
    // shortening the file would show.
    target.write ({ { "styles/a.css", "an older and longer text" } });
    ASSERT_TRUE (source.exportSkin (0, target.folder));
    // The file first/styles/a.css arrives as styles/a.css: the skin's root is taken off, and
    // nothing of the second skin is copied.
    EXPECT_EQ (target.folder.getChildFile ("styles/a.css").loadFileAsString(), "a");
    EXPECT_TRUE (target.folder.getChildFile ("application.xml").existsAsFile());
    EXPECT_FALSE (target.folder.getChildFile ("second").exists());
    EXPECT_FALSE (source.exportSkin (5, target.folder));

    // A skin without a root of its own copies every file.
    SkinFolder single;
    single.write ({ { "manifest.xml", skinManifest ("S", "1") }, { "a/b/c.txt", "c" } });
    SkinSourceFile whole (single.path(), 0);
    SkinFolder all;
    ASSERT_TRUE (whole.exportSkin (0, all.folder));
    EXPECT_EQ (all.folder.getChildFile ("a/b/c.txt").loadFileAsString(), "c");
    EXPECT_TRUE (all.folder.getChildFile ("manifest.xml").existsAsFile());
}

TEST (SkinSource, ElementIdsFollowInclusionsAndEnd)
{
    SkinFolder skin;
    // The option's id is not collected. A block with a source is replaced by the body of that
    // file, so replaced is missing from the result and partX, with X=y applied, appears as party.
    // The id again comes up once, from the block left in place where inclusion stops.
    skin.write ({ { "application.xml", "<application><body id='root'><block id='a'><option id='no'/></block>"
                                       "<block id='replaced' source='part.xml?X=y'/><block source='self.xml'/></body></application>" },
                  { "part.xml", "<part><body id='partX'><block id='inner'/></body></part>" },
                  { "self.xml", "<s><body><block id='again' source='self.xml'/></body></s>" } });

    const auto ids = listElementIds (skin.path());
    ASSERT_NE (ids, nullptr);
    // The inclusion's argument applies to its body's id too; the self-inclusion ends at the depth limit.
    EXPECT_EQ (ids->joinIntoString (","), "root,a,party,inner,again");
    EXPECT_EQ (listElementIds (skin.folder.getChildFile ("part.txt").getFullPathName()), nullptr);
}

} // namespace SkinSourceTest
