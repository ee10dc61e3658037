// The package of folder storage in documents. It registers no class.
