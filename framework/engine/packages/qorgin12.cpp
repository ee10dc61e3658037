// The package of the expression engine. It registers no class: scripts reach the engine through their
// host, and the classes it creates by name come from the packages that register them.
