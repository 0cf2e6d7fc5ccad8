// A downloaded skin is untrusted: documents, pictures and scripts built to crash or starve the
// program are refused, and the program goes on answering.
#include "maquillage/layout/LayoutManager.h"
#include "maquillage/scripting/SkinSourceFile.h"
#include "maquillage/widgets/DeveloperConsole.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

using namespace maquillage;

namespace HostileSkinTest
{

juce::String repeated (const juce::String& piece, int times)
{
    // Not by appending: each append finds the end of the text again.
    return juce::String::repeatedString (piece, times);
}

// The result is well formed, all opening tags first and then as many closing ones, so the depth
// alone is what a loader can object to. A depth of 100000 gives 1.5 million characters.
juce::String nestedBlocks (int depth)
{
    return repeated ("<block>", depth) + repeated ("</block>", depth);
}

juce::String application (const juce::String& body)
{
    return "<application><body>" + body + "</body></application>";
}

// Encodes a blank picture 2 pixels wide and 3 high. The callers then overwrite the size fields, so
// the rest of the file stays what JUCE's own writer produced.
juce::MemoryBlock encoded (juce::ImageFileFormat& format)
{
    juce::Image image (juce::Image::RGB, 2, 3, true);
    juce::MemoryOutputStream out;
    format.writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// The checksum that PNG stores after each chunk, computed bit by bit: the register starts with all
// bits set and is inverted at the end.
juce::uint32 crc32 (const juce::uint8* data, size_t size)
{
    juce::uint32 crc = 0xffffffff;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= data[i];

        // 0u - (crc & 1u) is all ones when the lowest bit is set and zero otherwise, so the
        // constant is mixed in only for a set bit, without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

void putBigEndian32 (juce::uint8* at, juce::uint32 value)
{
    // The shifts are 24, 16, 8 and 0, so the highest byte comes first: 100000 is 0x000186a0 and is
    // stored as 00 01 86 a0.
    for (int i = 0; i < 4; ++i)
        at[i] = (juce::uint8) (value >> (24 - 8 * i));
}

/** A valid small PNG whose header (with its checksum) declares another size. */
juce::MemoryBlock pngDeclaring (juce::uint32 width, juce::uint32 height)
{
    juce::PNGImageFormat format;
    auto bytes = encoded (format);
    auto* d = static_cast<juce::uint8*> (bytes.getData());
    // A PNG starts with 8 signature bytes, then the header chunk: 4 bytes of length, 4 of type at
    // offset 12, width at 16, height at 20, and the checksum at 29.
    putBigEndian32 (d + 16, width);
    putBigEndian32 (d + 20, height);
    // This must come after both sizes are written. The checksum covers the 4 type bytes and the 13
    // data bytes, 17 from offset 12; a stale one would let a decoder refuse the file for its
    // checksum, and the declared size would go untested.
    putBigEndian32 (d + 29, crc32 (d + 12, 17));
    return bytes;
}

/** A valid small JPEG whose frame header declares another size. */
juce::MemoryBlock jpegDeclaring (int width, int height)
{
    juce::JPEGImageFormat format;
    auto bytes = encoded (format);
    auto* d = static_cast<juce::uint8*> (bytes.getData());

    // The search starts behind the two bytes that open a JPEG. The bound keeps d[i + 8], the last
    // byte written below, inside the block. If no frame header is found, the picture is returned
    // unchanged.
    for (size_t i = 2; i + 9 < bytes.getSize(); ++i)
    {
        if (d[i] == 0xff && d[i + 1] == 0xc0)
        {
            // After the two marker bytes come two of length and one of precision, then the height
            // before the width, high byte first: 65000 is 0xfde8 and is stored as fd e8.
            d[i + 5] = (juce::uint8) (height >> 8);
            d[i + 6] = (juce::uint8) height;
            d[i + 7] = (juce::uint8) (width >> 8);
            d[i + 8] = (juce::uint8) width;
            break;
        }
    }

    return bytes;
}

/** A GIF whose first image declares the size (the screen says 1 by 1). */
juce::MemoryBlock gifDeclaring (int width, int height)
{
    // GIF numbers are stored low byte first, the reverse of the two formats above. The 13 bytes of
    // signature and screen are followed by the image descriptor, which begins with the comma, and
    // by a tiny block of pixel data.
    const juce::uint8 bytes[] = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                  ',', 0, 0, 0, 0, (juce::uint8) width, (juce::uint8) (width >> 8),
                                  (juce::uint8) height, (juce::uint8) (height >> 8), 0,
                                  2, 2, 0x44, 0x01, 0, ';' };
    return { bytes, sizeof (bytes) };
}

juce::String svg (const juce::String& content)
{
    return "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='20' height='20'>"
           + content + "</svg>";
}

juce::String svgWithImage (const juce::String& href, const juce::String& size)
{
    // The size text goes in as raw attributes, so an empty one leaves the image without width and
    // height. The rectangle gives the drawing something to show when the image is dropped, and the
    // group puts the image one level down.
    return svg ("<rect width='5' height='5'/><g><image " + size + " xlink:href='" + href + "'/></g>");
}

/** Use elements u1 … un, each linking to the one before. */
juce::String chain (int length)
{
    // Element u0 is left to the caller. A length of 3 gives u1 to #u0, u2 to #u1 and u3 to #u2, so
    // resolving the last one means following three links.
    juce::String text;

    for (int i = 1; i <= length; ++i)
        text << "<use id='u" << i << "' xlink:href='#u" << (i - 1) << "'/>";

    return text;
}

// Counts the component itself and everything below it, because an image inside an SVG group does
// not sit directly under the root drawable.
int countImages (const juce::Component& component)
{
    int count = dynamic_cast<const juce::DrawableImage*> (&component) != nullptr ? 1 : 0;

    for (auto* child : component.getChildren())
        count += countImages (*child);

    return count;
}

/** A layout manager over a window, and a skin folder written by each test. */
class HostileSkin : public ::testing::Test
{
protected:
    // The console is shared by the whole process, so it is emptied first; otherwise consoleHas
    // could find a line left by an earlier test.
    HostileSkin()
    {
        DeveloperConsole::getInstance().clear();
        window.setSize (400, 300);
        manager().initialise (&window);
    }

    ~HostileSkin() override
    {
        // The manager was given pointers to the window and the source. Deleting it here, in the
        // body, comes before those members are destroyed.
        LayoutManager::deleteInstance();
        folder.deleteRecursively();
    }

    static LayoutManager& manager() { return LayoutManager::getInstance(); }

    // Overwrites the same document on each call, so one test can load several in turn into the
    // same manager.
    int load (const juce::String& applicationText)
    {
        folder.getChildFile ("application.xml").replaceWithText (applicationText);
        return manager().loadApplication (&source, true, true, true);
    }

    void write (const juce::String& path, const juce::MemoryBlock& bytes) const
    {
        folder.getChildFile (path).replaceWithData (bytes.getData(), bytes.getSize());
    }

    /** A message posted now runs soon: the message thread is not stuck. */
    static bool stillAnswers()
    {
        // The flag is shared because the posted callback holds its own reference and may still run
        // after this function has returned.
        auto ran = std::make_shared<bool> (false);
        juce::MessageManager::callAsync ([ran] { *ran = true; });
        return test_support::runMessageLoopUntil ([ran] { return *ran; });
    }

    static bool consoleHas (const juce::String& fragment)
    {
        for (const auto& line : DeveloperConsole::getInstance().getLines())
            if (line.text.contains (fragment))
                return true;

        return false;
    }

    juce::File folder = test_support::createUniqueTempFolder ("hostile-skin-");
    // Built from the folder's path, so the folder has to be declared before it.
    SkinSourceFile source { folder.getFullPathName(), -1 };
    juce::Component window;
};

TEST_F (HostileSkin, DocumentsThatWouldOverflowTheStackAreRefused)
{
    // In turn: an entity that refers to itself; entities that multiply by eight at each step, so d
    // stands for 8 * 8 * 8 * 8 = 4096 characters; plain deep nesting; and many references whose
    // semicolon comes only after the closing tag.
    const juce::String documents[] = {
        "<!DOCTYPE application [<!ENTITY e \"&e;\">]>" + application ("<block>&e;</block>"),
        "<!DOCTYPE application [<!ENTITY a \"aaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;\">]>" + application ("<block>&d;</block>"),
        application (nestedBlocks (100000)),
        application ("<block>" + repeated ("<block>&x</block>;", 100000) + "</block>"),
    };

    for (const auto& document : documents)
    {
        EXPECT_NE (load (document), LayoutManager::loaded) << document.substring (0, 80);
        EXPECT_TRUE (stillAnswers());
    }

    // The same manager then takes an ordinary document, so a refusal leaves nothing behind that
    // blocks the next load.
    EXPECT_EQ (load (application ("<block id='fine'/>")), LayoutManager::loaded);
    EXPECT_NE (manager().findComponent ("fine"), nullptr);
}

TEST_F (HostileSkin, ScriptsAppendNoDeeperThanTheBound)
{
    ASSERT_EQ (load (application ("<block id='list'/>")), LayoutManager::loaded);

    // The count is compared before and after, since a refused append must add nothing at all, not
    // the part that would still fit.
    const auto children = manager().findComponent ("list")->getNumLayoutChildren();
    manager().appendChild ("list", nestedBlocks (100000));
    EXPECT_EQ (manager().findComponent ("list")->getNumLayoutChildren(), children);
    EXPECT_TRUE (consoleHas ("Elements not added to list"));

    // One level at a time, each into the block added before.
    juce::String parent = "list";

    // Each piece is only one level deep, so the bound has to count the depth of the parent as
    // well. Once a block is refused, the following rounds name a parent that does not exist, which
    // must be harmless too.
    for (int i = 0; i < LayoutManager::maxBuildDepth + 20; ++i)
    {
        const auto id = "n" + juce::String (i);
        manager().appendChild (parent, "<block id='" + id + "'/>");
        parent = id;
    }

    EXPECT_NE (manager().findComponent ("n100"), nullptr);
    EXPECT_EQ (manager().findComponent ("n" + juce::String (LayoutManager::maxBuildDepth)), nullptr);
    EXPECT_TRUE (stillAnswers());
}

TEST_F (HostileSkin, AStoredStateThatWouldCrashEveryLoadIsNotParsed)
{
    ASSERT_EQ (load (application ("<block id='fine'/>")), LayoutManager::loaded);

    // Storing accepts the text as it is; the check comes when it is asked for as XML, where a
    // refusal shows as a null result.
    manager().setSkinParameter ("deep", nestedBlocks (100000));
    manager().setSkinParameter ("entity", "<!DOCTYPE s [<!ENTITY e \"&e;\">]><s>&e;</s>");
    manager().setSkinParameter ("state", "<state open='1'/>");

    EXPECT_EQ (manager().getSkinParameterXml ("deep"), nullptr);
    EXPECT_EQ (manager().getSkinParameterXml ("entity"), nullptr);
    ASSERT_NE (manager().getSkinParameterXml ("state"), nullptr);
    EXPECT_TRUE (manager().getSkinParameterXml ("state")->getBoolAttribute ("open"));
}

TEST_F (HostileSkin, PicturesDeclaringHugeSizesAreNotDecoded)
{
    // Each refused file holds only a few pixels of data and differs from a good one in its
    // declared size. The three fine files go through the same builders with small sizes, which
    // shows that the patching itself does not spoil a picture.
    write ("png.png", pngDeclaring (100000, 100000));
    write ("wide.png", pngDeclaring (0x7fffffff, 1));
    write ("jpeg.jpg", jpegDeclaring (65000, 65000));
    write ("gif.gif", gifDeclaring (65535, 65535));
    write ("fine.png", pngDeclaring (2, 3));
    write ("fine.jpg", jpegDeclaring (2, 3));
    write ("fine.gif", gifDeclaring (1, 1));

    ASSERT_EQ (load (application ("<block id='a' background-image='png.png' width='50' height='50'/>"
                                  "<block id='b' background-image='jpeg.jpg' width='50' height='50'/>"
                                  "<block id='c' background-image='gif.gif' width='50' height='50'/>")),
               LayoutManager::loaded);
    // Painting takes the path on which a background picture is fetched for display. The result is
    // not inspected; the call only has to return.
    juce::Image picture (juce::Image::ARGB, 400, 300, true);
    juce::Graphics g (picture);
    manager().getRootComponent()->paintEntireComponent (g, false);

    for (const char* bomb : { "png.png", "wide.png", "jpeg.jpg", "gif.gif" })
    {
        EXPECT_FALSE (source.getImage (bomb, -1).isValid()) << bomb;
        EXPECT_EQ (source.getDrawable (bomb), nullptr) << bomb;
    }

    for (const char* fine : { "fine.png", "fine.jpg", "fine.gif" })
        EXPECT_TRUE (source.getImage (fine, -1).isValid()) << fine;

    EXPECT_TRUE (stillAnswers());
}

TEST_F (HostileSkin, SvgPicturesAreBoundedByTheSizeTheyAreDrawnAt)
{
    ASSERT_EQ (load (application ("<block id='fine'/>")), LayoutManager::loaded);

    const auto embedded = [] (const juce::MemoryBlock& bytes)
    {
        return "data:image/png;base64," + juce::Base64::toBase64 (bytes.getData(), bytes.getSize());
    };

    // The last field is the number of images that must remain in the drawable.
    struct Row { const char* name; juce::String text; int images; };
    // Two sizes matter separately: drawn.svg stretches a 2 by 3 picture to 100000, while
    // declared.svg shows a picture that claims 100000 in a 20 by 20 box. In nan.svg, 1e40 is
    // beyond the range of a float.
    const Row rows[] = {
        { "small.svg", svgWithImage (embedded (pngDeclaring (2, 3)), "width='20' height='30'"), 1 },
        { "natural.svg", svgWithImage (embedded (pngDeclaring (2, 3)), {}), 1 },
        { "drawn.svg", svgWithImage (embedded (pngDeclaring (2, 3)), "width='100000' height='100000'"), 0 },
        { "nan.svg", svgWithImage (embedded (pngDeclaring (2, 3)), "width='1e40' height='-5'"), 0 },
        { "declared.svg", svgWithImage (embedded (pngDeclaring (100000, 100000)), "width='20' height='20'"), 0 },
        { "device.svg", svgWithImage ("/dev/zero", "width='20' height='20'"), 0 },
        // The reader follows links and inherited clip paths without end.
        { "self.svg", svg ("<use id='s' xlink:href='#s'/>"), 0 },
        { "circle.svg", svg ("<defs><use id='a' xlink:href='#b'/></defs><use id='b' xlink:href='#a'/><use xlink:href='#a'/>"), 0 },
        { "chain.svg", svg ("<path id='u0' d='M0 0 L5 5'/>" + chain (5000)), 0 },
        { "clip.svg", svg ("<clipPath id='c'><g><rect width='5' height='5'/></g></clipPath>"
                           "<g clip-path='url(#c)'><rect width='9' height='9'/></g>"), 0 },
        { "kept.svg", svg (chain (3) + "<image width='4' height='4' xlink:href='" + embedded (pngDeclaring (2, 3)) + "'/>"), 1 },
    };

    for (const auto& row : rows)
    {
        folder.getChildFile (row.name).replaceWithText (row.text);
        const auto drawable = source.getDrawable (row.name);
        // Every row must give a drawable, also those expecting no image: the offending element is
        // left out and the picture as a whole is not refused.
        ASSERT_NE (drawable, nullptr) << row.name;
        EXPECT_EQ (countImages (*drawable), row.images) << row.name;
    }

    EXPECT_TRUE (stillAnswers());
}

} // namespace HostileSkinTest
