// The package of the earlier folder storage. It registers no class.
