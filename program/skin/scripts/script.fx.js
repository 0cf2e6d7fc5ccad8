// The FX pane: its fields send their commands themselves.
