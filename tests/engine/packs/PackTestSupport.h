#pragma once

#include "engine/packs/ImportContext.h"
#include "engine/packs/PackCollection.h"
#include "engine/pads/PadAudioProcessor.h"
#include "tests/engine/session/PackFixture.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace pack_tests
{

/** A library in a fresh user content folder with a pack collection over it; media files are made in
    the test's own folder. */
class PackCollectionFixture : public session_tests::PackFixture
{
protected:
    PackCollectionFixture() { media = folder.getChildFile ("media"); }

    ~PackCollectionFixture() override
    {
        collection.reset();
        test_support::runPostedMessages();
    }

    marlowfen_engine::PackCollection& makeCollection (bool videoProduct = true)
    {
        library();
        collection.reset();
        marlowfen_engine::PackCollection::Setup setup;
        setup.videoProduct = videoProduct;
        setup.isModifierHeld = [this] { return modifierHeld; };
        setup.stillFrame = stillFrame;
        setup.loadPack = [this] (juce::int64 id) { loadedPacks.add (id); };
        setup.showWarning = [this] (const juce::String& title, const juce::String& message) { warnings.add (title + message); };
        setup.ask = ask;
        setup.convertMedia = convertMedia;
        setup.chooseExportFile = chooseExportFile;
        collection = std::make_unique<marlowfen_engine::PackCollection> (std::move (setup));
        return *collection;
    }

    /** A session whose pads take files as a performer drops them (through the collection's import)
        and play them with the engine's own pad processors, a 2 x 2 pack loaded. */
    marlowfen_engine::Session& startImportingSession()
    {
        makeCollection();
        auto options = makeOptions();
        options.makePadProcessor = [] (const juce::String& name, bool) -> marlowfen_engine::PadProcessor* {
            return new marlowfen_engine::PadAudioProcessor (name, false);
        };
        options.importMediaFile = [this] (const juce::File& f) { return collection->importMediaFile (f); };
        auto& s = makeSession (std::move (options));
        s.loadSamplePackById (library().addPack ("Brought", 2, 2).pack);
        return s;
    }

    /** Runs the message loop until the pool is idle and what the jobs posted has been delivered. */
    bool waitForJobs()
    {
        const bool idle = test_support::runMessageLoopUntil ([this] { return ! collection->hasJobs(); }, 60000);
        return test_support::runPostedMessages() && idle;
    }

    /** A 16-bit stereo WAV of a sine, long as asked. */
    juce::File wav (const juce::String& relativePath, double seconds, double rate = 44100.0)
    {
        return session_tests::PackLibrary::writeClip (media.getChildFile (relativePath), seconds, rate);
    }

    /** A picture of the size, in the format of the file's extension (PNG or JPEG). */
    juce::File picture (const juce::String& relativePath, int width, int height)
    {
        const auto file = media.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        juce::Image image (juce::Image::RGB, width, height, true);
        image.clear ({ 0, 0, width / 2, height }, juce::Colours::orange);
        juce::FileOutputStream stream (file);
        auto* format = juce::ImageFileFormat::findImageFormatForFileExtension (file);
        if (stream.openedOk() && format != nullptr)
            format->writeImageToStream (image, stream);
        return file;
    }

    juce::File text (const juce::String& relativePath, const juce::String& content)
    {
        const auto file = media.getChildFile (relativePath);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (content);
        return file;
    }

    /** Every file and folder below the folder, relative to it. */
    static juce::StringArray filesBelow (const juce::File& root)
    {
        juce::StringArray names;
        for (const auto& file : root.findChildFiles (juce::File::findFiles | juce::File::findDirectories, true, "*", juce::File::FollowSymlinks::no))
            names.add (file.getRelativePathFrom (root));
        names.sort (false);
        return names;
    }

    samples::Database::ItemPtr trackOf (const juce::File& file)
    {
        const auto id = database().findId (samples::SampleTrack::tableName, { { "filePath", file.getFullPathName() } });
        return id >= 0 ? database().getSampleTrack (id) : nullptr;
    }

    std::unique_ptr<marlowfen_engine::PackCollection> collection;
    juce::File media;
    bool modifierHeld = false;
    /** Null: pictures only. */
    marlowfen_engine::ImportAnalyser::StillFrame stillFrame;
    juce::Array<juce::int64> loadedPacks;
    juce::StringArray warnings;
    /** Null: alert windows. */
    marlowfen_engine::PackQuestion::Asker ask;
    /** Null: no sound is converted. */
    std::function<bool (const juce::File&, const juce::File&)> convertMedia;
    /** Null: a file chooser. */
    std::function<void (const juce::File&, std::function<void (const juce::File&)>)> chooseExportFile;
};

} // namespace pack_tests
