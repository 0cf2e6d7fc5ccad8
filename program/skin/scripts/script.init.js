// Run as the skin loads: nothing waits for it.
