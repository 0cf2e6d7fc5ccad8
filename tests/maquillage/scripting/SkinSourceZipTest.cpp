/*
 * Writes small zip archives into a temporary skin folder, opens each through SkinSourceZip and
 * compares what comes back with what was packed. The first test follows one archive through
 * manifest, text, picture, drawing, raw stream and export, and the later ones cover two archives
 * with equal entry names and archives that cannot be opened.
 */
#include "maquillage/scripting/SkinSourceZip.h"
#include "tests/maquillage/scripting/SkinFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;
using skin_test_support::consoleHas;
using skin_test_support::SkinFolder;

namespace SkinSourceZipTest
{

// The size leaves out the terminating zero, so an entry holds the text's bytes and nothing after
// them.
juce::MemoryBlock bytesOf (const juce::String& text)
{
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

TEST (SkinSourceZip, ReadsItsManifestFilesPicturesAndDrawingsFromTheArchive)
{
    SkinFolder folder;
    const auto archive = folder.folder.getChildFile ("skin.zip");
    // A drawing of the same name beside the archive must not be the one read.
    folder.write ({ { "icon.svg", "<svg xmlns='http://www.w3.org/2000/svg'><zentrova-data slice-map='outside'/></svg>" } });
    // The last two entries carry names that must not be served: one climbs out of the root, the
    // other holds the bytes C0 80, which are not valid UTF-8.
    ASSERT_TRUE (skin_test_support::writeZip (
        archive, { { "manifest.xml", bytesOf ("<manifest default='1'><name>Zipped</name><parameters>"
                                              "<keyword paramName='{{k}}' defaultParamValue='v'/></parameters></manifest>") },
                   { "application.xml", bytesOf ("<application k='{{k}}'/>") },
                   { "images/p.png", skin_test_support::pngBytes() },
                   { "icon.svg", bytesOf ("<svg xmlns='http://www.w3.org/2000/svg'><zentrova-data slice-map='inside'/></svg>") },
                   { "../evil.xml", bytesOf ("evil") },
                   { "bad\xC0\x80name.xml", bytesOf ("bad") } }));

    SkinSourceZip source (archive.getFullPathName(), -1);
    ASSERT_TRUE (source.isOpen());
    ASSERT_EQ (source.getNumSkins(), 1);
    EXPECT_EQ (source.getSkin (0)->name, "Zipped");
    EXPECT_TRUE (source.selectSkin (-1));
    // The manifest's parameter k has the default v, so the placeholder in the packed text comes
    // back as k='v'.
    EXPECT_EQ (source.getApplicationText(), "<application k='v'/>");
    EXPECT_EQ (source.getImage ("images/p.png", -1).getHeight(), 3);

    const auto drawing = source.getDrawable ("icon.svg");
    ASSERT_NE (drawing, nullptr);
    EXPECT_EQ (drawing->getProperties()["slice-map"].toString(), "inside");

    // Entries that climb out of the archive's root are refused, as folder paths are.
    EXPECT_EQ (source.getFileText ("../evil.xml"), "");
    EXPECT_TRUE (consoleHas ("Skin path refused, it leaves the skin: ../evil.xml"));
    // Six entries were packed and four are listed, in archive order; both bad names are left out
    // of the listing as well.
    EXPECT_EQ (source.getAllFiles().joinIntoString (","), "manifest.xml,application.xml,images/p.png,icon.svg");

    // The stream gives the entry as packed, with {{k}} still in place, unlike getApplicationText
    // above.
    auto stream = source.createInputStream ("application.xml");
    ASSERT_NE (stream, nullptr);
    EXPECT_EQ (stream->readEntireStreamAsString(), "<application k='{{k}}'/>");

    SkinFolder exported;
    ASSERT_TRUE (source.exportSkin (0, exported.folder));
    EXPECT_TRUE (exported.folder.getChildFile ("images/p.png").existsAsFile());
    // Joined to the export folder, the climbing name would land in its parent, so that is where a
    // leak would show.
    EXPECT_FALSE (exported.folder.getParentDirectory().getChildFile ("evil.xml").exists());
}

TEST (SkinSourceZip, PicturesOfTwoArchivesWithTheSameNamesStayApart)
{
    SkinFolder folder;
    // Seven pixels wide, against the 2 of pngBytes, so the width tells which archive a picture
    // came from.
    juce::Image wide (juce::Image::ARGB, 7, 1, true);
    juce::MemoryOutputStream widePng;
    juce::PNGImageFormat().writeImageToStream (wide, widePng);

    const auto a = folder.folder.getChildFile ("a.zip");
    const auto b = folder.folder.getChildFile ("b.zip");
    ASSERT_TRUE (skin_test_support::writeZip (a, { { "p.png", skin_test_support::pngBytes() } }));
    ASSERT_TRUE (skin_test_support::writeZip (b, { { "p.png", widePng.getMemoryBlock() } }));

    SkinSourceZip first (a.getFullPathName(), -1);
    SkinSourceZip second (b.getFullPathName(), -1);
    EXPECT_EQ (first.getImage ("p.png", -1).getWidth(), 2);
    // A picture cache keyed by entry name alone would return the first archive's picture here,
    // with width 2.
    EXPECT_EQ (second.getImage ("p.png", -1).getWidth(), 7);
}

TEST (SkinSourceZip, DamagedOrMissingArchivesServeNothing)
{
    SkinFolder folder;
    const auto archive = folder.folder.getChildFile ("broken.zip");
    ASSERT_TRUE (skin_test_support::writeZip (archive, { { "manifest.xml", bytesOf ("<manifest><name>X</name></manifest>") } }));
    juce::MemoryBlock bytes;
    archive.loadFileAsData (bytes);
    // A zip keeps its directory of entries at the end, so the first half alone has data but no
    // list of what it holds.
    bytes.setSize (bytes.getSize() / 2);
    archive.replaceWithData (bytes.getData(), bytes.getSize());

    // The damaged archive and a path where no file exists must behave alike: closed, without
    // skins, and with empty results instead of a failure.
    for (const auto& path : { archive.getFullPathName(), folder.folder.getChildFile ("none.zip").getFullPathName() })
    {
        SkinSourceZip source (path, 0);
        EXPECT_FALSE (source.isOpen());
        EXPECT_EQ (source.getNumSkins(), 0);
        EXPECT_EQ (source.getApplicationText(), "");
        EXPECT_TRUE (source.getAllFiles().isEmpty());
    }
}

} // namespace SkinSourceZipTest
