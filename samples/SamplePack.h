#pragma once

#include "samples/SampleSession.h"

#include <juce_events/juce_events.h>

namespace samples
{

/** A pack of the library: a named set of sessions with texts, links, tempo, quantisation and
    artwork. Owns one SampleSession per session of the pack and keeps that list current by
    following the sessions table; changes written on another thread are taken in on the message
    thread. Deleting sessions of other packs leaves this pack's default session alone. */
class SamplePack final : public CollectionGenericElement,
                         public sqlite_wrapper::Database::TableListener
{
public:
    explicit SamplePack (Database::ItemPtr item);
    ~SamplePack() override;

    static const juce::String tableName;

    const juce::String& getName() const { return name; }
    juce::Time getDateAdded() const { return dateAdded; }
    const juce::String& getShortDescription() const { return shortDescription; }
    const juce::String& getLongDescription() const { return longDescription; }
    juce::int64 getAuthorId() const { return authorId; }
    const juce::String& getCopyright() const { return copyright; }
    const juce::String& getAboutUrl() const { return aboutUrl; }
    const juce::String& getAuthorUrl() const { return authorUrl; }
    const juce::String& getVideoPreviewUrl() const { return videoPreviewUrl; }
    const juce::String& getAudioPreviewUrl() const { return audioPreviewUrl; }
    double getVersion() const { return version; }
    juce::int64 getKeyId() const { return keyId; }
    double getBpm() const { return bpm; }
    double getQuantize() const { return quantize; }
    double getDrumQuantize() const { return drumQuantize; }
    bool isUser() const { return user; }
    const juce::String& getArtworkId() const { return artworkId; }
    const juce::String& getProductId() const { return productId; }
    /** The reset file text split at line feeds (quoted text kept whole). */
    juce::StringArray getResetFiles() const { return splitResetFiles (resetFile); }
    static juce::StringArray splitResetFiles (const juce::String& resetFileText);
    double getLegacyRowCount() const { return legacyRowCount; }
    double getLegacyColumnCount() const { return legacyColumnCount; }
    juce::int64 getLegacyEffectId() const { return legacyEffectId; }
    double getLegacyEffectXParam() const { return legacyEffectXParam; }
    double getLegacyEffectYParam() const { return legacyEffectYParam; }
    bool getLegacyEffectLockParam() const { return legacyEffectLockParam; }

    void setName (const juce::String&, bool saveLater);
    void setDateAdded (juce::Time, bool saveLater);
    void setShortDescription (const juce::String&, bool saveLater);
    void setLongDescription (const juce::String&, bool saveLater);
    void setAuthorId (juce::int64, bool saveLater);
    void setCopyright (const juce::String&, bool saveLater);
    void setAboutUrl (const juce::String&, bool saveLater);
    void setAuthorUrl (const juce::String&, bool saveLater);
    void setVideoPreviewUrl (const juce::String&, bool saveLater);
    void setAudioPreviewUrl (const juce::String&, bool saveLater);
    void setVersion (double, bool saveLater);
    void setKeyId (juce::int64, bool saveLater);
    void setBpm (double, bool saveLater);
    void setQuantize (double, bool saveLater);
    void setDrumQuantize (double, bool saveLater);
    void setIsUser (bool, bool saveLater);
    void setArtworkId (const juce::String&, bool saveLater);
    void setProductId (const juce::String&, bool saveLater);
    void setResetFile (const juce::String&, bool saveLater);

    int getNumSessions() const { return sessions.size(); }
    SampleSession* getSession (int index) const { return sessions[index]; }
    bool hasSessionOfSize (int columns, int rows) const { return getSessionOfSize (columns, rows) != nullptr; }
    juce::int64 findSessionIdBySize (int columns, int rows) const;
    SampleSession* getSessionOfSize (int columns, int rows) const;
    bool removeSessionBySize (int columns, int rows, bool purgeTracks, bool deleteTrackFiles);
    void loadSessions (bool resetDefault);
    juce::int64 getDefaultSessionId();
    void setDefaultSession (SampleSession* session);

    juce::String getBaseName() const { return removeSizeSuffix (name); }
    static juce::String removeSizeSuffix (const juce::String& name);

    juce::File getArtworkFile (bool thumbnail) const;
    void setArtwork (const juce::File& imageFile, bool saveLater);
    static juce::String createArtworkFiles (const juce::File& imageFile);
    void deleteArtworkFiles();

    juce::NamedValueSet toValues() const;
    bool save() override;
    void loadFromItem() override;
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;
    void remove() override { removeWithChildren (true, true); }
    void removeWithChildren (bool purgeTracks, bool deleteTrackFiles);
    /** Deletes the artwork pair and the reset files a removed pack's row named, each only inside
        the library's own folder for it; an emptied folder of a reset file goes too. */
    static void deleteFilesOfRemovedPack (const juce::String& artworkId, const juce::StringArray& resetFiles);
    juce::NamedValueSet getLegacyValues() const;

    /** Any thread: the sessions table changed. */
    void tableChanged (int operation, const juce::String& databaseName, const juce::String& tableName,
                       juce::int64 rowId) override;

    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    /** Runs the reload of session rows written on another thread, on the message thread. */
    struct SessionReload : juce::AsyncUpdater
    {
        std::function<void()> run;
        void handleAsyncUpdate() override { run(); }
    };

    void reloadAfterWriteElsewhere();
    void sessionsChanged (int operation, juce::int64 rowId);
    void clearSessions();
    bool hasDefaultSession() const;

    juce::OwnedArray<SampleSession> sessions;
    bool reloadSuppressed = false;
    bool loading = false;
    std::atomic<bool> reloadFromOtherThread { false };
    SessionReload sessionReload;

    juce::String name;
    juce::Time dateAdded;
    juce::String shortDescription, longDescription;
    juce::int64 authorId = -1;
    juce::String copyright, aboutUrl, authorUrl, videoPreviewUrl, audioPreviewUrl;
    double version = 0;
    juce::int64 keyId = -1;
    double bpm = 0, quantize = 0;
    bool user = false;
    juce::String artworkId, productId, resetFile;
    double legacyRowCount = 0, legacyColumnCount = 0;
    juce::int64 legacyEffectId = -1;
    double legacyEffectXParam = 0, legacyEffectYParam = 0;
    bool legacyEffectLockParam = false;
    double drumQuantize = 0;
};

} // namespace samples
