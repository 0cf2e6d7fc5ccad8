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
