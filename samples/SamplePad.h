/*
 * Holds a pad's row as plain fields, so the getters answer without a database query. Changes come
 * in through the setters or a load and reach the table through save, with saveLater passed along
 * to the base class. The table's layout and its upgrade steps are static, so they can be asked for
 * without a pad.
 */
#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LiveInstanceCounter.h"

namespace samples
{

/** One cell of a pad grid: the track it plays, where it sits and how it plays. Removing a pad can
    purge the tracks no other pad uses any more. */
class SamplePad final : public CollectionGenericElement,
                      public LiveInstanceCounter<SamplePad>
{
public:
    explicit SamplePad (Database::ItemPtr item);
    ~SamplePad() override;

    static const juce::String tableName;

    juce::int64 getSampleTrackId() const { return sampleTrackId; }
    juce::int64 getSampleGridId() const { return sampleGridId; }
    int getColumnNo() const { return columnNo; }
    int getRowNo() const { return rowNo; }
    double getGain() const { return gain; }
    int getPlayModeId() const { return playModeId; }
    double getQuantize() const { return quantize; }
    // Also serves as a table index in tenths when getLegacyValues converts it.
    float getRepeat() const { return repeat; }
    int getReverse() const { return reverse; }
    double getPan() const { return pan; }
    double getPitch() const { return pitch; }
    int getTimeStretch() const { return timeStretch; }
    int getTempoFollow() const { return tempoFollow; }
    double getSpeedFactor() const { return speedFactor; }
    int getMuteAudio() const { return muteAudio; }
    juce::int64 getAudioSubstituteSampleTrackId() const { return audioSubstituteSampleTrackId; }
    int getMixerChannel() const { return mixerChannel; }
    double getReplaySequenceQuantize() const { return replaySequenceQuantize; }
    // The raw text as stored; getGeneratorState parses the same text.
    const juce::String& getGeneratorStateText() const { return generatorState; }
    /** The generator's settings parsed; void when empty or not JSON. */
    juce::var getGeneratorState() const;
    /** The colour older libraries kept per pad; never written. */
    int getColorId() const { return colorId; }

    void setSampleTrackId (juce::int64, bool saveLater);
    void setSampleGridId (juce::int64, bool saveLater);
    void setColumnNo (int, bool saveLater);
    void setRowNo (int, bool saveLater);
    void setGain (double, bool saveLater);
    void setPlayModeId (int, bool saveLater);
    void setQuantize (double, bool saveLater);
    void setRepeat (float, bool saveLater);
    void setReverse (int, bool saveLater);
    void setPan (double, bool saveLater);
    void setPitch (double, bool saveLater);
    void setTimeStretch (int, bool saveLater);
    void setTempoFollow (int, bool saveLater);
    void setSpeedFactor (double, bool saveLater);
    void setMuteAudio (int, bool saveLater);
    void setAudioSubstituteSampleTrackId (juce::int64, bool saveLater);
    void setMixerChannel (int, bool saveLater);
    void setReplaySequenceQuantize (double, bool saveLater);
    bool setGeneratorState (const juce::String&, bool saveLater);

    // Replaces the whole pad in one step, where the setters change one field each.
    void loadFromValues (const juce::NamedValueSet& values, bool saveLater);
    void loadFromItem() override;
    // The keys are the table's column names, so a new column has to be added here, in
    // loadFromValues and in the table statements together.
    juce::NamedValueSet toValues() const;
    bool save() override;
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;
    juce::NamedValueSet getLegacyValues() const;
    void removeAndPurgeTracks (bool purgeTracks, bool deleteTrackFiles);
    // The plain remove is the far-reaching one: it also deletes tracks that no other pad uses,
    // along with their files. To keep them, call removeAndPurgeTracks with false for purgeTracks.
    void remove() override { removeAndPurgeTracks (true, true); }

    /** Beats of quantize index 0..9 (-1 for none); indexes outside are clamped. */
    static float quantizeValueForIndex (int index);

    static juce::String getCreateStatement (bool withForeignKeys = true);
    static juce::StringArray getDefaultRowStatements() { return {}; }
    // Returns the statements for a table at oldVersion, or an empty list when that version lacks
    // nothing.
    static juce::StringArray getUpgradeStatements (int oldVersion);
    static juce::StringArray getRebuildStatements (int oldVersion);
    /** Copies the table into a new layout, with or without its foreign keys. */
    static juce::StringArray makeRebuildStatements (bool withForeignKeys);

private:
    // -1 means not set yet. Both columns are NOT NULL and, with foreign keys on, have to name
    // existing rows, so a pad needs real ids before it is stored.
    juce::int64 sampleTrackId = -1, sampleGridId = -1;
    int columnNo = -1, rowNo = -1;
    // From here on, a field whose column has a default in getCreateStatement starts with that same
    // value, for example 1 for gain and 0.5 for pan.
    double gain = 1.0;
    int playModeId = 1;
    double quantize = -1.0;
    float repeat = 0.0f;
    int reverse = 0;
    double pan = 0.5, pitch = 0.0;
    int timeStretch = 1, tempoFollow = 1;
    double speedFactor = 1.0;
    int muteAudio = 0;
    // -1 stands for no substitute and matches the column's default. The column has no foreign key,
    // so removeAndPurgeTracks has to search it by itself.
    juce::int64 audioSubstituteSampleTrackId = -1;
    int colorId = -1, mixerChannel = -1;
    double replaySequenceQuantize = -1.0;
    juce::String generatorState;
};

} // namespace samples
