// The package of parameters, log, aliases and application info. It registers no class: its managers are
// the process-wide objects the program makes at start.
