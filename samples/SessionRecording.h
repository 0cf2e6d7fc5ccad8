#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LiveInstanceCounter.h"

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** A finished recording of a performance: its file, tempo, length, size and artwork. Removing it
    deletes its artwork and its file when the file lies in the library's "Recordings" folder. */
class SessionRecording final : public CollectionGenericElement,
                             public LiveInstanceCounter<SessionRecording>
{
public:
    explicit SessionRecording (Database::ItemPtr item);
    ~SessionRecording() override;

    static const juce::String tableName;

    const juce::String& getName() const { return name; }
    const juce::String& getDescriptionText() const { return description; }
    const juce::String& getArtworkId() const { return artworkId; }
    juce::Time getDateAdded() const { return dateAdded; }
    double getBpm() const { return bpm; }
    double getDuration() const { return duration; }
    juce::int64 getSize() const { return size; }
    const juce::String& getFilePath() const { return filePath; }

    void setName (const juce::String&, bool saveLater);
    void setDescriptionText (const juce::String&, bool saveLater);
    void setArtworkId (const juce::String&, bool saveLater);
    void setDateAdded (juce::Time, bool saveLater);
    void setBpm (double, bool saveLater);
    void setDuration (double, bool saveLater);
    void setSize (juce::int64, bool saveLater);
    void setFilePath (const juce::String&, bool saveLater);

    void loadFromItem() override;
    bool save() override;
    void remove() override;

    /** The artwork's full path, or the folder's "_thumb.png" when there is none. */
    juce::String getArtworkFile (bool thumbnail) const;
    void setArtwork (const juce::File& imageFile);
    void deleteArtworkFiles();
    static juce::String createArtworkFiles (const juce::File& imageFile);
    static juce::String createArtworkFromImage (const juce::Image& image, const juce::String& stem);

    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int) { return {}; }
    static juce::StringArray getRebuildStatements (int) { return {}; }

private:
    juce::String name, description, artworkId;
    juce::Time dateAdded;
    double bpm = 0, duration = 0;
    juce::int64 size = 0;
    juce::String filePath;
};

} // namespace samples
