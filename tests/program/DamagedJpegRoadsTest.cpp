/*
 * Feeds the same JPEG bytes, some damaged past decoding, to the places where the program takes in
 * pictures, and holds each result against one reference decoder. The decoder says for each seed
 * whether a picture is due and how large it is. Every way in is wrapped as a function from bytes
 * and a name to an image, so one double loop covers them all, whether they read a file, encoded
 * text, a local server or plain memory. The library's content directory points at a temporary
 * folder from SetUp to TearDown.
 */
#include "base/vice/ImageURLComponent.h"
#include "base/vice/JpegFromOutside.h"
#include "base/vice/PictureFromOutside.h"
#include "engine/packs/ImportAnalyser.h"
#include "engine/packs/ImportContext.h"
#include "mapping/control/XmlControllerDocument.h"
#include "maquillage/scripting/SkinFileBytes.h"
#include "midi/editors/ControllerIconEditor.h"
#include "samples/ArtworkFiles.h"
#include "samples/LibraryEnvironment.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/TempFolder.h"
#include "video/media/BmpReader.h"

#include <gtest/gtest.h>

#include <functional>

namespace damaged_jpeg_roads_test
{

/** The JPEGs among the picture fuzzer's seeds: copies of one small picture with bits flipped, some
    of which took the toolkit's own loader past the end of a stack buffer. */
std::vector<juce::MemoryBlock> jpegSeeds()
{
    // The seeds are read from the source tree at run time, so a picture added to the corpus is
    // tested here without a change to the code.
    const auto folder = juce::File (test_support::sourceFolder()).getChildFile ("tests/fuzz/corpus/fuzz_skin_pictures");
    std::vector<juce::MemoryBlock> seeds;

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
    {
        juce::MemoryBlock bytes;

        // The size is checked before the first two bytes are read. These are the marker that opens
        // every JPEG, ff d8; the casts are needed because the block yields plain char, which may
        // be signed.
        if (file.loadFileAsData (bytes) && bytes.getSize() > 2 && bytes[0] == (char) 0xff && bytes[1] == (char) 0xd8)
            seeds.push_back (std::move (bytes));
    }

    return seeds;
}

/** One way a picture from outside comes into the program, from its bytes to the picture it makes. */
struct Road
{
    const char* name;
    std::function<juce::Image (const juce::MemoryBlock& jpeg, const juce::String& name)> picture;
};

/** Each road's picture of each seed is the bounded decoder's: none, or the same whole picture. */
class DamagedJpegRoads : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (server.isRunning());
        // Only the content directory is changed in a copy, so the rest of the environment stays as
        // it was and TearDown can put the whole of it back.
        auto environment = previousEnvironment;
        environment.userContentDirectory = folder;
        samples::setEnvironment (environment);
    }

    void TearDown() override
    {
        samples::setEnvironment (previousEnvironment);
        folder.deleteRecursively();
    }

    juce::File fileOf (const juce::MemoryBlock& jpeg, const juce::String& name) const
    {
        // The same name gives the same file, and its content is replaced, so callers pass a name
        // of their own for each picture.
        const auto file = folder.getChildFile (name + ".jpg");
        file.replaceWithData (jpeg.getData(), jpeg.getSize());
        return file;
    }

    /** The picture a store's page shows for an address that serves the bytes. */
    juce::Image storeArtwork (const juce::MemoryBlock& jpeg, const juce::String& name) const
    {
        server.serve (name + ".jpg", jpeg);
        vice::ImageURLComponent artwork ("artwork");
        artwork.setURL (server.url ("/full/" + name + ".jpg"), {});
        // The component loads in the background. The picture is final only when its thread, its
        // timer and its pending update are all at rest; any one of them still active could change
        // the image afterwards.
        const auto settled = test_support::runMessageLoopUntil ([&] {
            return ! artwork.isThreadRunning() && ! artwork.isTimerRunning() && ! artwork.isUpdatePending();
        }, 30000);
        EXPECT_TRUE (settled) << name;
        return artwork.getImage();
    }

    /** The picture the library's artwork of that id holds, written again by the program. */
    static juce::Image artwork (const juce::String& id)
    {
        return vice::loadPictureFileFromOutside (samples::ArtworkFiles::getFile (samples::getSampleArtworkFolder(), id, false));
    }

    /** The icon a controller's mapping file carries, in the toolkit's "<size>.<Base64>" form. */
    static juce::Image controllerDocumentIcon (const juce::MemoryBlock& jpeg)
    {
        const auto text = R"(<main><version major="1" minor="0"/><controller kind="keyboard"><id ID="1"/><properties Model="Pad"/><icon Data=")"
                          + jpeg.toBase64Encoding() + R"("/><mappings><input-mappings/><output-mappings/></mappings></controller></main>)";
        // The document around the icon is complete, so a refused icon must cost the icon alone:
        // the model "Pad" is still read.
        const control::XmlControllerDocument document (text.toRawUTF8(), text.getNumBytesAsUTF8(), true);
        EXPECT_EQ ("Pad", document.getInfo().getProperty (control::ControllerInfo::model)) << "the rest of the file is read";
        return document.getInfo().getIcon();
    }

    juce::File folder = test_support::createUniqueTempFolder ("jpegroads");
    // Taken while the fixture is built, before SetUp puts the temporary folder in place.
    const samples::LibraryEnvironment previousEnvironment = samples::getEnvironment();
    local_http_server::LocalHttpServer server;
};

TEST_F (DamagedJpegRoads, EveryRoadGivesNothingOrTheWholePicture)
{
    const auto seeds = jpegSeeds();
    // A missing or thinned-out corpus fails here; with no seeds the loop below would pass without
    // testing anything.
    ASSERT_GE (seeds.size(), 26u);

    const Road roads[] = {
        { "a pad's picture file", [this] (auto& jpeg, auto& name) { return marlowfen_engine::ImportAnalyser::loadPicture (fileOf (jpeg, name)); } },
        { "a pack description's image", [] (auto& jpeg, auto&) {
             // Plain Base64, without the size in front that the controller document's icon
             // carries.
             return artwork (marlowfen_engine::ImportContext::importPackImage (juce::Base64::toBase64 (jpeg.getData(), jpeg.getSize())));
         } },
        { "artwork chosen for a pack or a take", [this] (auto& jpeg, auto& name) {
             return artwork (samples::ArtworkFiles::createFromFile (samples::getSampleArtworkFolder(), fileOf (jpeg, name), name));
         } },
        { "a controller document's icon", [] (auto& jpeg, auto&) { return controllerDocumentIcon (jpeg); } },
        { "a controller icon chosen in its editor", [this] (auto& jpeg, auto& name) {
             control::ControllerInfo info;
             control::ControllerIconEditor editor (info);
             editor.setIcon (fileOf (jpeg, name));
             return editor.getShownIcon();
         } },
        { "store artwork", [this] (auto& jpeg, auto& name) { return storeArtwork (jpeg, name); } },
        { "a skin's picture", [] (auto& jpeg, auto& name) { return maquillage::SkinFileBytes::toImage ("roads/" + name, jpeg); } },
        { "a skin's picture file", [this] (auto& jpeg, auto& name) { return maquillage::SkinFileBytes::loadImageFile (fileOf (jpeg, name)); } },
        { "a picture that is no BMP", [] (auto& jpeg, auto&) { return video::BmpReader::loadPicture (jpeg.getData(), jpeg.getSize()); } },
    };

    int refused = 0;

    for (size_t i = 0; i < seeds.size(); ++i)
    {
        const auto& jpeg = seeds[i];
        // Decoded once per seed and then used as the measure for every road.
        const auto expected = vice::decodeJpegFromOutside (jpeg.getData(), jpeg.getSize());
        refused += expected.isValid() ? 0 : 1;

        for (const auto& road : roads)
        {
            SCOPED_TRACE (juce::String (road.name) + ", seed " + juce::String ((int) i));
            // Road and seed together make the name, so no road meets a file or address left by
            // another: "a pad's picture file" with seed 3 becomes "apadspicturefile3".
            const auto name = juce::String (road.name).removeCharacters (" '") + juce::String ((int) i);
            const auto picture = road.picture (jpeg, name);
            EXPECT_EQ (expected.isValid(), picture.isValid());

            // Sizes are compared, not pixels, and only where both pictures exist; a disagreement
            // on that has already been reported above.
            if (expected.isValid() && picture.isValid())
                EXPECT_EQ (expected.getBounds(), picture.getBounds());
        }
    }

    // The two counts keep the comparison meaningful: it would prove little if every seed were
    // refused or every seed decoded.
    EXPECT_GT (refused, 0) << "some seeds are damaged past decoding";
    EXPECT_LT (refused, (int) seeds.size()) << "some decode";
}

} // namespace damaged_jpeg_roads_test
