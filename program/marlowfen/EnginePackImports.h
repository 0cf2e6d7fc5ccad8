#pragma once

#include "program/marlowfen/PackImports.h"

#include <memory>

namespace marlowfen_engine
{
class PackCollection;
}

namespace marlowfen_program
{

/** The shell's imports over the engine's pack collection, which exists while a session is attached.
    Message thread. */
class EnginePackImports : public PackImports
{
public:
    EnginePackImports();
    ~EnginePackImports() override;

    int getNumRunningJobs() const override;
    void importDefaultPacks (const juce::File& folder, const juce::Array<juce::File>& skipped,
                             std::function<void (bool succeeded)> done) override;
    void importPackFile (const juce::File& file) override;
    void attachSession (marlowfen_engine::Session& session) override;
    void detachSession() override;
    juce::int64 importMediaFile (const juce::File& file) override;
    void analyseTrack (juce::int64 trackId) override;

    marlowfen_engine::PackCollection* getCollection() const override { return collection.get(); }

    /** The password older pack archives are read with, from the next attached session on. */
    void setArchivePassword (const juce::String& password) { archivePassword = password; }

private:
    juce::String archivePassword;
    std::unique_ptr<marlowfen_engine::PackCollection> collection;
};

} // namespace marlowfen_program
