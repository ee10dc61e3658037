// The package of the designer's tools. It registers no class: the designer calls its routines.
