#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace marlowfen_engine
{
class PackCollection;
class Session;
}

namespace marlowfen_program
{

/** What the shell asks of the pack library's import and export jobs. Message thread. */
class PackImports
{
public:
    virtual ~PackImports() = default;

    /** Import and export jobs that still run. */
    virtual int getNumRunningJobs() const = 0;

    /** Imports every pack below the folder as default packs, leaving out the skipped folders; done
        is called on the message thread once the import ended, true only when it succeeded. */
    virtual void importDefaultPacks (const juce::File& folder, const juce::Array<juce::File>& skipped,
                                     std::function<void (bool succeeded)> done) = 0;

    /** Imports one pack archive and selects it when done. */
    virtual void importPackFile (const juce::File& file) = 0;

    /** Starts the import machinery once the session has opened the library. */
    virtual void attachSession (marlowfen_engine::Session&) {}
    /** Stops every job before the session and the library go. */
    virtual void detachSession() {}
    /** Imports a file given to a pad as a track of the library: the track's id, or -1. */
    virtual juce::int64 importMediaFile (const juce::File&) { return -1; }
    /** Makes a library track's artwork again in the background. */
    virtual void analyseTrack (juce::int64) {}
    /** The collection the imports run in; null while there is none. */
    virtual marlowfen_engine::PackCollection* getCollection() const { return nullptr; }
};

/** Until the pack library has its import jobs: nothing runs, and every import fails at once. */
class NoPackImports : public PackImports
{
public:
    int getNumRunningJobs() const override { return 0; }

    void importDefaultPacks (const juce::File&, const juce::Array<juce::File>&, std::function<void (bool)> done) override
    {
        done (false);
    }

    void importPackFile (const juce::File&) override {}
};

} // namespace marlowfen_program
