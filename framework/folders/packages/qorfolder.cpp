// The package of folders and templates. It registers no class: its managers are made by the document
// they serve.
