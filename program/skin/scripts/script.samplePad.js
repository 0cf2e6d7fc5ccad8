// A pad of the grid: its presses and drops are handled in script.sampler.js.
