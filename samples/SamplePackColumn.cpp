/*
 * Holds the mixer settings of one column and moves them between table row, value set and legacy
 * export. Values come in through loadFromValues, directly or by way of loadFromItem, and go out
 * through toValues, which save and duplicate share. The names used in both must match the columns
 * of the create statement. For tables below version 10 the upgrade statements have to run before
 * the rebuild, which copies columns they add.
 */
#include "samples/SamplePackColumn.h"

#include "samples/Collection.h"
#include "samples/LookupTables.h"

namespace samples
{

const juce::String SamplePackColumn::tableName ("samplePackColumns");

SamplePackColumn::SamplePackColumn (Database::ItemPtr item) : CollectionGenericElement (std::move (item))
{
    // Called from this constructor because during the base constructor a virtual call would not
    // yet reach this class's overrides.
    attach();
}

SamplePackColumn::~SamplePackColumn()
{
    // The fields and save() of this class still exist here; once the base destructor runs they are
    // gone.
    detach();
}

void SamplePackColumn::setSampleSessionId (juce::int64 v, bool s) { assign (sampleSessionId, v, s); }
void SamplePackColumn::setColumnNo (int v, bool s) { assign (columnNo, v, s); }
void SamplePackColumn::setLevel (double v, bool s) { assignReal (level, v, s); }
void SamplePackColumn::setEffectXParam (double v, bool s) { assignReal (effectXParam, v, s); }
void SamplePackColumn::setEffectYParam (double v, bool s) { assignReal (effectYParam, v, s); }
void SamplePackColumn::setEffectId (int v, bool s) { assign (effectId, v, s); }
void SamplePackColumn::setEffectLockParam (bool v, bool s) { assign (effectLockParam, v, s); }
void SamplePackColumn::setFilter (double v, bool s) { assignReal (filter, v, s); }
void SamplePackColumn::setEqBass (double v, bool s) { assignReal (eqBass, v, s); }
void SamplePackColumn::setEqMid (double v, bool s) { assignReal (eqMid, v, s); }
void SamplePackColumn::setEqTreb (double v, bool s) { assignReal (eqTreb, v, s); }
void SamplePackColumn::setIsMute (bool v, bool s) { assign (mute, v, s); }
void SamplePackColumn::setIsSolo (bool v, bool s) { assign (solo, v, s); }
void SamplePackColumn::setColorId (int v, bool s) { assign (colorId, v, s); }

void SamplePackColumn::loadFromValues (const juce::NamedValueSet& v, bool saveLater)
{
    // A key missing from v does not keep the field's old value but yields whatever the helper
    // returns for it. The change is reported once, after the last field, not per field.
    sampleSessionId = int64Of (v, "sampleSessionId");
    columnNo = intOf (v, "columnNo");
    level = realOf (v, "level");
    effectXParam = realOf (v, "effectXParam");
    effectYParam = realOf (v, "effectYParam");
    effectId = intOf (v, "effectId");
    effectLockParam = int64Of (v, "effectLockParam") == 1;
    filter = realOf (v, "filter");
    eqBass = realOf (v, "eqBass");
    eqMid = realOf (v, "eqMid");
    eqTreb = realOf (v, "eqTreb");
    mute = boolOf (v, "isMute");
    solo = boolOf (v, "isSolo");
    colorId = intOf (v, "colorId");
    changed (saveLater);
}

void SamplePackColumn::loadFromItem()
{
    if (auto item = getItem())
        loadFromValues (item->getValues(), false);
}

juce::NamedValueSet SamplePackColumn::toValues() const
{
    juce::NamedValueSet values;
    values.set ("sampleSessionId", sampleSessionId);
    values.set ("columnNo", columnNo);
    values.set ("level", level);
    values.set ("effectXParam", effectXParam);
    values.set ("effectYParam", effectYParam);
    values.set ("effectId", effectId);
    values.set ("effectLockParam", effectLockParam ? 1 : 0);
    values.set ("filter", filter);
    values.set ("eqBass", eqBass);
    values.set ("eqMid", eqMid);
    values.set ("eqTreb", eqTreb);
    values.set ("isMute", mute);
    values.set ("isSolo", solo);
    values.set ("colorId", colorId);
    return values;
}

bool SamplePackColumn::save()
{
    return updateRow (toValues());
}

juce::int64 SamplePackColumn::duplicate (const juce::NamedValueSet& overrides)
{
    // The table allows one row per session and column number, so the overrides must change at
    // least one of the two or the insert breaks that rule.
    return insertCopy (toValues(), overrides);
}

juce::NamedValueSet SamplePackColumn::getLegacyValues() const
{
    // Stretches 0..1 to -1..1: 0 gives -1, 0.5 gives 0 and 0.75 gives 0.5. The detour through
    // float rounds the result to single precision.
    const auto signedRange = [] (double value) { return (double) (float) (value * 2.0 - 1.0); };
    juce::NamedValueSet values;
    values.set ("col", columnNo);
    values.set ("level", level);
    values.set ("effect_x", effectXParam);
    values.set ("effect_y", effectYParam);
    values.set ("effect_name", Effect::toLegacyEffectName (Collection::getInstance()->getEffectName (effectId)));
    values.set ("effect_lock", effectLockParam);
    values.set ("filter", signedRange (filter));
    values.set ("eq_bass", signedRange (eqBass));
    values.set ("eq_mid", signedRange (eqMid));
    values.set ("eq_treb", signedRange (eqTreb));
    values.set ("colorId", colorId);
    return values;
}

int SamplePackColumn::getDefaultColorId (int columnIndex)
{
    static constexpr int colours[] = { 9, 13, 14, 2, 1, 10, 6, 4, 8, 7 };
    // Index 0 gives 9 and index 9 gives 7; -1 or 10 gives 0. The limit 10 must follow the length
    // of the table.
    return juce::isPositiveAndBelow (columnIndex, 10) ? colours[columnIndex] : 0;
}

juce::String SamplePackColumn::getCreateStatement()
{
    // The middle position 0.5 is the default for filter and EQ, which getLegacyValues turns into
    // 0. Where foreign keys are enforced, deleting a session's row also deletes its column rows.
    return "CREATE TABLE " + tableName + " (id integer PRIMARY KEY AUTOINCREMENT NOT NULL,sampleSessionId integer NOT NULL,"
           "columnNo integer NOT NULL,level double DEFAULT(1.0),effectXParam double DEFAULT(0.5),effectYParam double DEFAULT(0.5),"
           "effectId integer DEFAULT(0),effectLockParam integer DEFAULT(0),filter double DEFAULT(0.5),eqBass double DEFAULT(0.5),"
           "eqMid double DEFAULT(0.5),eqTreb double DEFAULT(0.5),isMute integer DEFAULT(0),isSolo integer DEFAULT(0),"
           "colorId integer DEFAULT(-1),UNIQUE(sampleSessionId,columnNo),"
           "FOREIGN KEY (sampleSessionId) REFERENCES sampleSessions (id) ON DELETE CASCADE,"
           "FOREIGN KEY (effectId) REFERENCES effects (id));";
}

juce::StringArray SamplePackColumn::getUpgradeStatements (int v)
{
    juce::StringArray statements;
    // Version 0 passes both tests and gets four statements, versions 1 to 9 get the last two, and
    // from 10 on the list is empty.
    if (v == 0)
        statements.addArray ({ "ALTER table " + tableName + " ADD COLUMN isMute integer DEFAULT(0);",
                               "ALTER table " + tableName + " ADD COLUMN isSolo integer DEFAULT(0);" });
    // sampleSessionId is added without NOT NULL, because SQLite refuses such a column without a
    // default. The rebuild brings the constraint in, so the ids must be filled before it copies
    // the rows.
    if (v < 10)
        statements.addArray ({ "ALTER TABLE " + tableName + " ADD sampleSessionId integer",
                               "ALTER TABLE " + tableName + " ADD colorId integer DEFAULT(-1)" });
    return statements;
}

juce::StringArray SamplePackColumn::getRebuildStatements (int v)
{
    if (v >= 10)
        return {};
    // One text serves both the INSERT and the SELECT, so the order cannot drift apart. It includes
    // id, so rows keep their ids; a column not named here is lost with the old table.
    const juce::String columns ("id, sampleSessionId, columnNo, level, effectXParam, effectYParam, effectId, effectLockParam, "
                                "filter, eqBass, eqMid, eqTreb, isMute, isSolo, colorId");
    const auto& t = tableName;
    // SQLite cannot add these constraints to an existing table, hence rename, create, copy and
    // drop, in this order: the new table needs the name free, and the copy needs the old rows.
    return { "ALTER TABLE " + t + " RENAME TO " + t + "_old;",
             getCreateStatement(),
             "INSERT INTO " + t + "(" + columns + ") SELECT " + columns + " FROM " + t + "_old;",
             "DROP TABLE " + t + "_old;" };
}

} // namespace samples
