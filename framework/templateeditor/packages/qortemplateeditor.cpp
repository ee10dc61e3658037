// The package of the template editor. It registers no class: the folder's owner opens the editor.
