// The commands of the toolbar's menu and the drawer that open other windows.

function openPreferences () { dispatchLogicControl ('fam(Session)[0x1].ShowPrefs', true); }
function openStore () { dispatchLogicControl ('fam(Session)[0x1].ShowStore', true); }
function toggleAutopilot () { toggleLogicControl ('fam(Session)[0x1].StartStopAutopilot'); }
function stopAllPads () { dispatchTriggerControl ('fam(Session)[0x1].AllStop'); }
