// Run once the session has loaded: the panes read their state as they show.
