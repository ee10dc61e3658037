// Stand-ins for the shared data modules and windows of the other subsystems that the program body makes
// at start, until their own issues land: named, made in their order and kept for the run, doing nothing.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

// The main window and the shared forms in the order the program body makes them.
std::vector<std::unique_ptr<QObject>> CreateProgramForms();
// The long-operation window.
std::unique_ptr<QObject> CreateLongProcess();
