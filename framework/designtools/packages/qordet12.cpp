// The package of the full design tool (libqordet12.so for "qordet12.bpl"): the design tools' library
// whole, whose unit Uqordet registers TQorDesignTool as the package loads, so that the designer creates
// the tool by that name. The rest of the framework comes from the program that loads it.
