// The whole skin: each pane's script is loaded beside it.
