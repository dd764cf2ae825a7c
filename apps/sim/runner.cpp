// The runner is assembled here.
