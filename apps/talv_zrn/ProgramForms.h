// The shared windows and data modules the program body makes at start, in their order, kept for the run.
#pragma once

#include <QObject>

#include <memory>
#include <vector>

// The main window and the shared forms in the order the program body makes them.
std::vector<std::unique_ptr<QObject>> CreateProgramForms();
// The long-operation window.
std::unique_ptr<QObject> CreateLongProcess();
