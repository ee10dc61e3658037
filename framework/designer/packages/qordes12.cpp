// The package of the printed-document engine and designer. Its classes TDesignForm and TDesignTool
// register with their own units, which the program that loads the package holds.
