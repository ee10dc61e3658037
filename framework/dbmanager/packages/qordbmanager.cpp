// The package of the document-base manager. It registers no manager class of its own: the packages of
// the managers over a database do.
