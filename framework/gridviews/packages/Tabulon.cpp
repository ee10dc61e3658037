// The package of grid-view setup and storage. It registers no class: the viewer makes its setup window.
