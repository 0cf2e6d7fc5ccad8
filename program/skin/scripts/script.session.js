// The session: the toolbar and the collection pane send its commands.
