// The toolbar's looks that follow more than one state.

/** While a recording runs its time shows in the warning colour. */
function onRecordState (alias, state)
{
    state === 1 ? addClass ('recordTime', 'recording', false) : removeClass ('recordTime', 'recording', false);
}

registerCommandHandler ('fam(Recorder)[0x1].RecordState', 'onRecordState');
