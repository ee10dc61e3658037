// The catalogue of installed document templates: "qoreditor.ini" in the program's folder names the base
// folder ([root] templatesdir, by default the program's folder, an alias allowed), whose "templates\"
// folder holds "qordocs.ini"; its [docs] keys are the document keys with their captions, and each key's
// template is <key>\<key>_template.ppd below that folder.
#pragma once

#include <QString>
#include <QStringList>

namespace qor {

// Where catalogues made without a folder of their own look for "qoreditor.ini": the running program's
// folder unless a host (or a test) sets another.
QString& TemplateListProgramFolder();

class TTemplateList : public QStringList {
  public:
    // programFolder: where "qoreditor.ini" lies; when empty, TemplateListProgramFolder().
    explicit TTemplateList(const QString& programFolder = QString());

    // Reads both settings files again; missing files or sections give an empty list.
    void Load();
    // The template file of the key at the index; "" out of range.
    QString TemplFileNameByInd(int index) const;
    // The same for a key found ignoring case; "" when absent.
    QString TemplFileNameByName(const QString& key) const;

    QStringList Captions;  // parallel to the keys
    QString TemplatesDir;

  private:
    QString programFolder_;
};

}  // namespace qor
