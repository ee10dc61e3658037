// The package of values, stacks and resources of the older generation. Its class stub TQorClassStub
// registers with the values' own code (uclstub), which the program that loads the package holds.
