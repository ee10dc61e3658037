// The package of the newer generation's value types. It registers no class of its own: the types are
// made by the components that use them.
