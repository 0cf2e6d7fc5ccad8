// The skin's dialogs: questions are asked through the program's windows (script.tools.js).
