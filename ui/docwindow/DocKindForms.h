// From a document kind to its model and its editor window: two tables, the model classes and the window
// classes of every kind, each filled by the layer that builds the class. A kind that a table lacks, or
// whose window class no layer registered, fails with the system's texts.
#pragma once

#include <QString>

#include <functional>

class QWidget;
class TArcDocument;
class TDocShowForm;

// A new model of the kind from the document factory (CreateDocumentModel), idle; raises "Невозможно
// создание документа с выбранным типом" for a kind without a model class and "Документ не
// поддерживается" for kind 105.
TArcDocument* MakeDocumentModel(int kind);
// Makes the model of a kind's class in the document factory; an empty maker removes it.
using TDocumentModelClassMaker = std::function<TArcDocument*(int kind)>;
void RegisterDocumentModel(int kind, TDocumentModelClassMaker maker);
// The declaration kinds' own models (0, the temporary declaration 35, 154, the correction form 14 and
// the release application 182) join the factory.
void InstallDocumentFactories();

// The window class of a kind and variant ("TfrmPass117" for kind 84 variant 1); empty when none.
QString DocumentFormClass(int kind, int variant);
using TDocumentFormMaker = std::function<TDocShowForm*(int kind, int variant)>;
// The layers that build window classes register them by class name.
void RegisterDocumentForm(const QString& className, TDocumentFormMaker maker);
// Creates the kind's window, hidden, its kind and variant stored, its controls set up and its menu
// commands and toolbar built. Raises "Ошибка создания формы документа\rDocType=" + kind without one.
TDocShowForm* CreateDocumentForm(int kind, int variant);

// The kind's help file in the program folder.
QString HelpFileOfKind(int kind);

