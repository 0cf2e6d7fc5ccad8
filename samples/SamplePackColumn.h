/*
 * Declares the in-memory form of one column row, with getters that read the fields and setters
 * that also take a saveLater flag. Rows enter through loadFromItem and leave through save, while
 * the static methods supply the SQL for the table itself.
 */
#pragma once

#include "samples/CollectionGenericElement.h"
#include "samples/LiveInstanceCounter.h"

namespace samples
{

/** The mixer strip of one column of a session: level, filter, EQ, mute, solo, column FX and
    colour. */
class SamplePackColumn final : public CollectionGenericElement,
                             public LiveInstanceCounter<SamplePackColumn>
{
public:
    explicit SamplePackColumn (Database::ItemPtr item);
    ~SamplePackColumn() override;

    static const juce::String tableName;

    juce::int64 getSampleSessionId() const { return sampleSessionId; }
    int getColumnNo() const { return columnNo; }
    double getLevel() const { return level; }
    double getEffectXParam() const { return effectXParam; }
    double getEffectYParam() const { return effectYParam; }
    int getEffectId() const { return effectId; }
    bool getEffectLockParam() const { return effectLockParam; }
    double getFilter() const { return filter; }
    double getEqBass() const { return eqBass; }
    double getEqMid() const { return eqMid; }
    double getEqTreb() const { return eqTreb; }
    bool isMute() const { return mute; }
    bool isSolo() const { return solo; }
    // Returned as stored: a -1 is not replaced here, so a caller that wants a visible colour has
    // to ask getDefaultColorId.
    int getColorId() const { return colorId; }

    void setSampleSessionId (juce::int64, bool saveLater);
    void setColumnNo (int, bool saveLater);
    void setLevel (double, bool saveLater);
    void setEffectXParam (double, bool saveLater);
    void setEffectYParam (double, bool saveLater);
    void setEffectId (int, bool saveLater);
    void setEffectLockParam (bool, bool saveLater);
    void setFilter (double, bool saveLater);
    void setEqBass (double, bool saveLater);
    void setEqMid (double, bool saveLater);
    void setEqTreb (double, bool saveLater);
    void setIsMute (bool, bool saveLater);
    void setIsSolo (bool, bool saveLater);
    void setColorId (int, bool saveLater);

    void loadFromValues (const juce::NamedValueSet& values, bool saveLater);
    void loadFromItem() override;
    juce::NamedValueSet toValues() const;
    bool save() override;
    // Entries in overrides are meant for the copy; this object keeps its own values.
    juce::int64 duplicate (const juce::NamedValueSet& overrides) override;
    juce::NamedValueSet getLegacyValues() const;

    /** The colour a column shows when its row has none. */
    static int getDefaultColorId (int columnIndex);

    static juce::String getCreateStatement();
    static juce::StringArray getDefaultRowStatements() { return {}; }
    static juce::StringArray getUpgradeStatements (int oldVersion);
    // Empty from version 10 on. For older tables it relies on the columns that
    // getUpgradeStatements adds.
    static juce::StringArray getRebuildStatements (int oldVersion);

private:
    juce::int64 sampleSessionId = 0;
    int columnNo = 0;
    // These zeros hold until values are loaded and differ from the defaults of a new row, which
    // are 1.0 for level and 0.5 for the effect parameters, filter and EQ.
    double level = 0, effectXParam = 0, effectYParam = 0;
    int effectId = 0;
    bool effectLockParam = false;
    double filter = 0, eqBass = 0, eqMid = 0, eqTreb = 0;
    bool mute = false, solo = false;
    // -1 means no colour of its own and matches the column default in the table.
    int colorId = -1;
};

} // namespace samples
