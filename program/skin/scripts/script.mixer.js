// The mixer: its faders, buttons and meters send and show their commands themselves.
