// The package of the script host, its plug-ins and package loading. It registers no class: the host is
// made by the application that runs scripts.
