// The main window's commands of the warehouse add-on "Сарвент": a new warehouse document (ДУ) or report
// document (ДО), blank or made from a declaration, whose electronic copy goes into the add-on's folder
// first; and the add-on's bases of both.
#pragma once

void InstallWarehouseCommands();
