// Resource references: how printed documents name outside files (pictures, sub-documents, styles) apart
// from where the framework is installed. A reference is "@" and a path relative to one of the resource
// folders, upper-cased (a to z only) with "\" separators. The folders are stored Windows paths: folder 0
// is [Setup] ResourcePath of "LUMIDEX.INI" (the program's folder by default), then every key of its
// [ResourcePaths]. Every existence test goes through the path resolver, so "@PICS\LOGO.BMP" finds
// pics/Logo.bmp. A reference never leaves its folder: one with a ".." part resolves to nothing.
#pragma once

#include <QString>
#include <QStringList>

// The resource folders, read from "LUMIDEX.INI" once, when first asked for.
const QStringList& ResourcePath();
// Reads the folders again (the settings file lies in the Windows folder).
void LoadResourcePath();
// The folders as the designer's settings give them, in place of those read.
void SetResourcePath(const QStringList& folders);
// The folder the picker opens in next.
QString& LastResourcePath();

// The reference for a file name (stored or real): the first folder it lies in, matched without regard to
// the case of a to z and only where the match ends at a separator. A name in no folder, an empty name and
// a reference are given back unchanged.
QString MakeResource(const QString& fileName);
// The real path of a reference: the file under the last folder that holds it, or under folder 0 when
// none does; "" for a reference that would leave its folder. Other names are given back unchanged.
QString GetResource(const QString& reference);
// The first folder whose text (or real path) begins the name, compared exactly; -1 for a reference,
// an empty name or none.
int SelectResource(const QString& fileName);
