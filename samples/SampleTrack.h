/*
 * Holds one clip's data as plain fields, which the inline getters read directly and the setters
 * replace. Each setter takes a final saveLater flag with no default, so every caller has to decide
 * about saving. File paths exist in two forms, the stored text in filePath and the resolved one
 * from getFilePath(). The static functions at the end supply SQL text and are picked up by the
 * template in Schema.cpp, so their names and signatures are part of a contract with that file.
 */
#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LiveInstanceCounter.h"
#include "samples/LibraryEnvironment.h"

#include <juce_graphics/juce_graphics.h>

namespace samples
{

/** One media clip of the library (audio, video, picture, live input, generator or sequence) with
    its musical description, envelope, video settings and artwork: the row object of sampleTracks.
    Removing a track deletes its row, its artwork and, when asked, the media and reset files the
    library keeps in its "Samples" folder, nothing outside it. */
class SampleTrack final : public CollectionGenericElement,
                        public LiveInstanceCounter<SampleTrack>
{
public:
    // The values run on from 0, so video is 2 and sequence is 6. The track keeps its type as a
    // plain int, and inserting an entry in the middle would shift the meaning of every number
    // after it; new kinds belong at the end. Code that switches on getMediaType() must also cope
    // with numbers outside this list.
    enum MediaType { invalid = 0, audio, video, live, picture, generator, sequence };

    // Explicit, so a database item does not silently turn into a track where one is expected as an
    // argument.
    explicit SampleTrack (Database::ItemPtr item);
    ~SampleTrack() override;

    // Schema.cpp uses this text as the key for the track's columns, so it must match the table
    // name inside the create statement.
    static const juce::String tableName;

    // Returns a reference to the field itself. It shows later changes by setName() and dangles
    // once the track is destroyed, so copy the string to keep it longer. The other getters that
    // return a const reference behave the same way.
    const juce::String& getName() const { return name; }
    /** The stored path resolved; a live source's location unchanged. */
    juce::String getFilePath() const;
    // The path exactly as held in the field, without the resolving that getFilePath() does.
    // Comparisons with other stored paths need this form, file access needs the other.
    const juce::String& getStoredFilePath() const { return filePath; }
    double getDuration() const { return duration; }
    double getBpm() const { return bpm; }
    juce::int64 getTypeId() const { return typeId; }
    int getBeats() const { return beats; }
    juce::int64 getStyleId() const { return styleId; }
    juce::int64 getInstrumentId() const { return instrumentId; }
    juce::int64 getKeyId() const { return keyId; }
    double getStart() const { return start; }
    double getEnd() const { return end; }
    double getAttack() const { return attack; }
    double getDecay() const { return decay; }
    double getSustain() const { return sustain; }
    double getRelease() const { return release; }
    juce::int64 getSampleGenreId() const { return sampleGenreId; }
    juce::int64 getSampleSourceId() const { return sampleSourceId; }
    int getMediaType() const { return mediaType; }
    const juce::String& getResetFile() const { return resetFile; }
    const juce::String& getArtworkId() const { return artworkId; }
    bool isSilent() const { return silent; }
    double getPartialStart() const { return partialStart; }
    double getPartialLength() const { return partialLength; }
    int getVideoWidth() const { return videoWidth; }
    int getVideoHeight() const { return videoHeight; }
    float getVideoContrast() const { return videoContrast; }
    float getVideoBrightness() const { return videoBrightness; }
    float getVideoSaturation() const { return videoSaturation; }
    bool isVideoKeyEnabled() const { return videoKeyEnabled; }
    int getVideoKeyColor() const { return videoKeyColor; }
    float getVideoKeyParam1() const { return videoKeyParam1; }
    float getVideoKeyParam2() const { return videoKeyParam2; }
    juce::int64 getVideoCategoryId() const { return videoCategoryId; }
    float getVideoScale() const { return videoScale; }
    float getVideoXPosition() const { return videoXPosition; }
    float getVideoYPosition() const { return videoYPosition; }
    float getVideoHue() const { return videoHue; }
    bool isUser() const { return user; }

    void setName (const juce::String&, bool saveLater);
    // Expects the stored form of the path, the one getStoredFilePath() hands back, not the result
    // of getFilePath().
    void setFilePath (const juce::String& storedPath, bool saveLater);
    void setDuration (double, bool saveLater);
    void setBpm (double, bool saveLater);
    void setTypeId (juce::int64, bool saveLater);
    void setBeats (int, bool saveLater);
    void setStyleId (juce::int64, bool saveLater);
    void setInstrumentId (juce::int64, bool saveLater);
    void setKeyId (juce::int64, bool saveLater);
    // The envelope setters return a bool, as do many of the video setters below, while the other
    // setters return nothing. Check the declaration before relying on a result.
    bool setStart (double, bool saveLater);
    bool setEnd (double, bool saveLater);
    bool setAttack (double, bool saveLater);
    bool setDecay (double, bool saveLater);
    bool setSustain (double, bool saveLater);
    bool setRelease (double, bool saveLater);
    void setSampleGenreId (juce::int64, bool saveLater);
    void setSampleSourceId (juce::int64, bool saveLater);
    void setMediaType (int, bool saveLater);
    void setResetFile (const juce::String&, bool saveLater);
    void setArtworkId (const juce::String&, bool saveLater);
    void setIsSilent (bool, bool saveLater);
    void setPartialStart (double, bool saveLater);
    void setPartialLength (double, bool saveLater);
    void setVideoWidth (int, bool saveLater);
    void setVideoHeight (int, bool saveLater);
    bool setVideoContrast (float, bool saveLater);
    bool setVideoBrightness (float, bool saveLater);
    bool setVideoSaturation (float, bool saveLater);
    bool setVideoKeyEnabled (bool, bool saveLater);
    bool setVideoKeyColor (int, bool saveLater);
    bool setVideoKeyParam1 (float, bool saveLater);
    bool setVideoKeyParam2 (float, bool saveLater);
    void setVideoCategoryId (juce::int64, bool saveLater);
    bool setVideoScale (float, bool saveLater);
    bool setVideoXPosition (float, bool saveLater);
    bool setVideoYPosition (float, bool saveLater);
    bool setVideoHue (float, bool saveLater);
    void setIsUser (bool, bool saveLater);

    juce::String getMediaTypeName() const;
    // Works on a bare number, so a media type can be named without having a track at hand.
    static juce::String getMediaTypeName (int mediaType);
    juce::String getInstrumentName() const;
    juce::String getKeyName() const;
    juce::String getVideoCategoryName() const;

    /** The artwork file's full path; empty without artwork. The file need not exist. */
    juce::String getArtworkFile (bool thumbnail) const;
    juce::Image getArtworkImage (bool thumbnail) const;
    void setArtwork (const juce::File& imageFile, bool saveLater);
    void deleteArtworkFiles();
    // Static, so it has no track whose artworkId it could change. A caller that wants a track to
    // use the returned string must hand it to setArtworkId() itself.
    static juce::String createArtworkFiles (const juce::File& imageFile);

    juce::NamedValueSet toValues() const;
    juce::NamedValueSet toExportValues() const;
    bool save() override;
    void loadFromItem() override;
    void removeWithFiles (bool deleteFiles);
    // Removal through a base class pointer ends up here and therefore asks for the files to be
    // deleted too. To keep them, call removeWithFiles (false) on the SampleTrack itself.
    void remove() override { removeWithFiles (true); }

    static juce::File getDefaultSamplePacksDirectory();
    static juce::String makeStoredFilePath (const juce::File&);
    // Static like its neighbour, so a path can be resolved before a track exists for it.
    static juce::String resolveFilePath (const juce::String& storedPath);

    // The environment is read on each call, so the text follows the running product. Schema's name
    // list calls getCreateStatementFor (true) instead, which makes the video columns known there
    // in either product.
    static juce::String getCreateStatement() { return getCreateStatementFor (getEnvironment().videoProduct); }
    /** With or without the video product's columns. */
    static juce::String getCreateStatementFor (bool videoColumns);
    // This table starts without rows. The function still has to exist, because statementsOf() in
    // Schema.cpp calls it on every row type and would not compile without it.
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);

private:
    // The initial values below are what a field holds until something is loaded or set. Strings
    // start empty, numbers at 0 unless stated otherwise.
    juce::String name, filePath;
    double duration = 0, bpm = 0;
    juce::int64 typeId = 0;
    int beats = 0;
    juce::int64 styleId = 0, instrumentId = 0, keyId = 0;
    double start = 0, end = 0, attack = 0, decay = 0, sustain = 0, release = 0;
    juce::int64 sampleGenreId = 0, sampleSourceId = 0;
    // 0 equals invalid, so a track whose type was not set does not pass for audio.
    int mediaType = 0;
    juce::String resetFile, artworkId;
    bool silent = false;
    // The length starts at 1.0, not 0, so a track without other values does not begin with an
    // empty part.
    double partialStart = 0.0, partialLength = 1.0;
    int videoWidth = 0, videoHeight = 0;
    // These settings start at 0.5, as do scale, position and hue below. Writing 0 is therefore a
    // real change and not a reset.
    float videoContrast = 0.5f, videoBrightness = 0.5f, videoSaturation = 0.5f;
    bool videoKeyEnabled = false;
    int videoKeyColor = 0;
    float videoKeyParam1 = 0.1f, videoKeyParam2 = 0.31f;
    juce::int64 videoCategoryId = 0;
    float videoScale = 0.5f, videoXPosition = 0.5f, videoYPosition = 0.5f, videoHue = 0.5f;
    bool user = false;
};

} // namespace samples
