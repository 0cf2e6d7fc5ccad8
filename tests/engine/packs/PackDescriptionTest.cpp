#include "tests/engine/packs/PackTestSupport.h"

namespace pack_tests
{

struct PackDescriptions : PackCollectionFixture
{
    juce::File packFolder() { return media.getChildFile ("pack"); }

    juce::File description (const juce::String& name, const juce::String& json) { return text ("pack/" + name, json); }

    int count (const juce::String& table) { return database().getItems (table, {}).size(); }
};

// Every name in a description is one plain file beside it: names that climb out of the pack's folder,
// hold separators or are absolute import nothing, and pads outside the session's grid are dropped.
TEST_F (PackDescriptions, NamesAndPlacesFromADescriptionStayInsideThePack)
{
    makeCollection();
    wav ("outside.wav", 0.5);
    wav ("pack/samples/kick.wav", 0.5);
    wav ("pack/samples/sub/deep.wav", 0.5);
    description ("evil.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":1,"line":1,"sampleName":"kick.wav"}]}]})");
    description ("2x2.json", R"({"row_number":2,"column_number":2,"tracks":[{"col":0,"level":0.5},{"col":7,"level":1}],
        "grids":[{"grid_type":0,"pads":[
            {"col":0,"line":0,"sampleName":"kick.wav","gain":1e999},
            {"col":1,"line":0,"sampleName":"../../outside.wav"},
            {"col":1,"line":1,"sampleName":"/etc/passwd"},
            {"col":0,"line":1,"sampleName":"sub/deep.wav"},
            {"col":5,"line":0,"sampleName":"kick.wav"},
            {"col":-1,"line":0,"sampleName":"kick.wav"},
            {"col":0,"line":0,"sampleName":"kick.wav"}]},
          {"grid_type":7,"pads":[]}]})");
    description ("Drums.json", R"({"name":"Drums","productId":"test.drums","bpm":1e999,
        "sessions":["../pack/evil.json","sub/2x2.json","2x2.json",7]})");

    auto context = collection->makeContext();
    EXPECT_TRUE (context.importDirectory (packFolder()));

    EXPECT_EQ (count (samples::SamplePack::tableName), 1);
    EXPECT_EQ (count (samples::SampleSession::tableName), 1);
    EXPECT_EQ (count (samples::SamplePackColumn::tableName), 1);
    EXPECT_EQ (count (samples::SamplePad::tableName), 1);
    const auto pad = database().getItems (samples::SamplePad::tableName, {}).getFirst();
    EXPECT_EQ ((int) pad->getValue ("columnNo"), 0);
    EXPECT_EQ ((double) pad->getValue ("gain"), 1.0);   // an infinite gain reads as absent
    EXPECT_EQ (trackOf (media.getChildFile ("outside.wav")), nullptr);
    const auto pack = database().getItems (samples::SamplePack::tableName, {}).getFirst();
    EXPECT_EQ ((double) pack->getValue ("bpm"), 120.0);
}

// Packs are one pack only by their product id: a pack of the same name but another product is
// another pack, and a new import of a product replaces its session of the same size.
TEST_F (PackDescriptions, PacksAreMatchedByProductIdOnly)
{
    makeCollection();
    wav ("pack/samples/kick.wav", 0.5);
    description ("2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})");
    const auto first = description ("A.json", R"({"name":"Drums","productId":"one","sessions":["2x2.json"]})");
    const auto second = description ("B.json", R"({"name":"Drums","productId":"two","sessions":["2x2.json"]})");

    for (const auto& file : { first, second, first })
    {
        auto context = collection->makeContext();
        EXPECT_TRUE (context.importFile (file)) << file.getFileName();
    }

    const auto packs = database().getItems (samples::SamplePack::tableName, {}, "id");
    ASSERT_EQ (packs.size(), 2);
    EXPECT_EQ (packs[0]->getValue ("name").toString(), "Drums");
    EXPECT_EQ (packs[1]->getValue ("name").toString(), "Drums (1)");
    EXPECT_EQ (count (samples::SampleSession::tableName), 2);
    EXPECT_EQ (count (samples::SamplePad::tableName), 2);
}

// A pad's generator state is JSON inside a string: the depth bound of the description around it
// never sees inside it, so it is read as strictly on its own, at import and whenever the pad plays.
TEST_F (PackDescriptions, JsonHeldInAStringIsReadAsStrictlyAsTheDescription)
{
    makeCollection();
    wav ("pack/samples/kick.wav", 0.5);
    const auto deep = juce::String::repeatedString ("[", 600000) + juce::String::repeatedString ("]", 600000);
    description ("2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[
        {"col":0,"line":0,"sampleName":"kick.wav","generatorState":")" + deep + R"("},
        {"col":1,"line":0,"sampleName":"kick.wav","generatorState":"{\"hue\":0.25}"},
        {"col":0,"line":1,"sampleName":"kick.wav","generatorState":"{\"hue\":0.5} junk"}]}]})");
    const auto pack = description ("Gen.json", R"({"name":"Gen","sessions":["2x2.json"]})");

    auto context = collection->makeContext();
    EXPECT_TRUE (context.importFile (pack));

    const auto pads = database().getItems (samples::SamplePad::tableName, {}, "id");
    ASSERT_EQ (pads.size(), 3);
    EXPECT_TRUE (pads[0]->getValue ("generatorState").toString().isEmpty());
    EXPECT_TRUE (pads[2]->getValue ("generatorState").toString().isEmpty());

    samples::SamplePad kept (pads[1]);
    EXPECT_EQ ((double) kept.getGeneratorState().getProperty ("hue", {}), 0.25);

    // A library written before this check (or edited by hand) may hold such a text already.
    samples::SamplePad stored (pads[0]);
    stored.setGeneratorState (deep, false);
    EXPECT_TRUE (stored.getGeneratorState().isVoid());
}

// A product id belongs to the pack the store installed under it: a file from elsewhere that
// claims it becomes a pack of its own, and the installed one keeps its rows and files.
TEST_F (PackDescriptions, AFileFromDiskCannotTakeAnotherPacksProductId)
{
    makeCollection();
    wav ("bought/samples/kick.wav", 0.5);
    const auto session = text ("bought/2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})");
    const auto bought = text ("bought/Bought.json", R"({"name":"Bought","sessions":["2x2.json"]})");
    {
        auto context = collection->makeContext();
        context.productId = "com.example.bought";
        ASSERT_TRUE (context.importFile (bought));
    }

    wav ("pack/samples/kick.wav", 0.5);
    description ("2x2.json", R"({"row_number":2,"column_number":2,"grids":[{"grid_type":0,"pads":[]}]})");
    const auto claimer = description ("Claim.json", R"({"name":"Claim","productId":"com.example.bought","sessions":["2x2.json"]})");
    auto context = collection->makeContext();
    EXPECT_TRUE (context.importFile (claimer));

    const auto packs = database().getItems (samples::SamplePack::tableName, {}, "id");
    ASSERT_EQ (packs.size(), 2);
    EXPECT_EQ (packs[0]->getValue ("productId").toString(), "com.example.bought");
    EXPECT_EQ (packs[0]->getValue ("name").toString(), "Bought");
    EXPECT_NE (packs[1]->getValue ("productId").toString(), "com.example.bought");
    EXPECT_EQ (database().getSampleSessionsOfPack (packs[0]->getId()).size(), 1);
    EXPECT_EQ (count (samples::SamplePad::tableName), 1);
    EXPECT_TRUE (session.existsAsFile());
}

// A pack's picture is standard Base64 (older packs wrote the toolkit's "<size>.<chars>" form): both
// read, and a size prefix that the characters cannot hold is never taken for an allocation.
TEST_F (PackDescriptions, APacksPictureReadsFromEitherBase64AndItsSizeIsNeverTrusted)
{
    makeCollection();
    juce::MemoryBlock png;
    picture ("p.png", 4, 4).loadFileAsData (png);
    const auto standard = juce::Base64::toBase64 (png.getData(), png.getSize());
    const auto older = png.toBase64Encoding();

    struct Row { const char* what; juce::String image; bool artwork; };
    const Row rows[] = {
        { "standard", standard, true },
        { "older form", older, true },
        { "a negative size", "-1.A", false },
        { "a size the characters cannot hold", "99999999.AAAA", false },
        { "junk", "not base64 at all!", false },
    };

    int n = 0;
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        const auto name = "Pic" + juce::String (n++);
        const auto file = description (name + ".json", R"({"name":")" + name + R"(","image":")" + row.image + R"("})");
        auto context = collection->makeContext();
        EXPECT_TRUE (context.importFile (file));
        const auto pack = database().getSamplePack (database().findId (samples::SamplePack::tableName, { { "name", name } }));
        ASSERT_NE (pack, nullptr);
        EXPECT_EQ (pack->getValue ("artworkId").toString().isNotEmpty(), row.artwork);
    }
}

// Description files that are no pack: an array is skipped, a session file alone changes nothing,
// and a track description enters its media file.
TEST_F (PackDescriptions, OtherJsonFilesAreSkippedOrTakenForWhatTheyAre)
{
    makeCollection();
    wav ("pack/kick.wav", 0.5);
    const auto array = description ("list.json", "[1,2]");
    const auto session = description ("8x8.json", R"({"grids":[]})");
    const auto junk = description ("junk.json", R"({"a":1} and more)");
    const auto track = description ("kick.json", R"({"name":"kick.wav","displayName":"Big kick","attack":0.1,"bpm":100,"beats":2})");

    auto context = collection->makeContext();
    EXPECT_FALSE (context.importFile (array));
    EXPECT_FALSE (context.importFile (junk));
    EXPECT_TRUE (context.skipped.contains (array.getFullPathName()));
    EXPECT_TRUE (context.importFile (session));
    EXPECT_EQ (count (samples::SamplePack::tableName), 0);
    EXPECT_TRUE (context.importFile (track));
    const auto row = trackOf (media.getChildFile ("pack/kick.wav"));
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->getValue ("name").toString(), "Big kick");
    EXPECT_EQ ((double) row->getValue ("bpm"), 100.0);
    EXPECT_EQ ((int) row->getValue ("sampleSourceId"), 4);
}

} // namespace pack_tests

namespace pack_tests
{

// Installing the default packs: every pack folder below is imported, its artwork folder left out,
// and the pack named "Default" is loaded once it is in.
TEST_F (PackDescriptions, TheDefaultPackIsLoadedOnceInstalled)
{
    makeCollection();
    wav ("packs/Default/samples/kick.wav", 0.5);
    picture ("packs/Default/artworks/cover.png", 40, 40);
    text ("packs/Default/8x8.json", R"({"row_number":8,"column_number":8,"grids":[{"grid_type":0,"pads":[{"col":0,"line":0,"sampleName":"kick.wav"}]}]})");
    text ("packs/Default/Default.json", R"({"name":"Default","productId":"default.drums","sessions":["8x8.json"]})");
    wav ("packs/Other/samples/hat.wav", 0.25);
    text ("packs/Other/8x8.json", R"({"row_number":8,"column_number":8,"grids":[{"grid_type":0,"pads":[{"col":1,"line":0,"sampleName":"hat.wav"}]}]})");
    text ("packs/Other/Other.json", R"({"name":"Other","productId":"default.other","sessions":["8x8.json"]})");

    bool succeeded = false;
    auto context = collection->makeContext();
    context.replaceExisting = true;
    context.installDefaults = true;
    context.skipPaths.add (media.getChildFile ("packs/Default/artworks").getFullPathName());
    collection->launchImport (media.getChildFile ("packs").getFullPathName(), context, [&] (bool ok) { succeeded = ok; });
    ASSERT_TRUE (waitForJobs());

    EXPECT_TRUE (succeeded);
    EXPECT_EQ (count (samples::SamplePack::tableName), 2);
    EXPECT_EQ (count (samples::SampleTrack::tableName), 2);   // the cover is no track
    const auto defaultPack = database().findId (samples::SamplePack::tableName, { { "productId", "default.drums" } });
    EXPECT_TRUE (loadedPacks.contains (defaultPack));
    EXPECT_EQ (loadedPacks.size(), 1);
}

} // namespace pack_tests
