/*
 * Builds the list of template keys and captions from two settings files, and turns a key or its
 * position into a template file path. The constructor fixes the program folder and loads at once;
 * a later Load starts again from that folder.
 */
#include "framework/folders/UTemplateList.h"

#include "framework/common/UqOrAlias.h"
#include "platform/win/IniFile.h"

using namespace Qt::StringLiterals;

namespace qor {

QString& TemplateListProgramFolder() {
    static QString folder;
    return folder;
}

// The first non-empty folder wins: the argument, then the shared setting, then the module path.
// The choice is copied, so changing the shared setting later does not affect this list.
TTemplateList::TTemplateList(const QString& programFolder)
    : programFolder_(!programFolder.isEmpty()                 ? programFolder
                     : !TemplateListProgramFolder().isEmpty() ? TemplateListProgramFolder()
                                                              : qOrGetModulePath()) {
    Load();
}

void TTemplateList::Load() {
    clear();
    Captions.clear();
    QString folder = programFolder_;
    if (!folder.endsWith(u'/') && !folder.endsWith(u'\\'))
        folder += u'\\';
    QString base = win::IniFile(folder + u"qoreditor.ini"_s).readString(u"root"_s, u"templatesdir"_s, folder);
    // A folder written without its closing separator would be glued onto "templates\".
    if (!base.isEmpty() && !base.endsWith(u'\\') && !base.endsWith(u'/'))
        base += u'\\';
    TemplatesDir = UqOrAlias::GetResource(base + u"templates\\"_s);
    const win::IniFile docs(TemplatesDir + u"qordocs.ini"_s);
    // Key and caption are appended together so that one index serves both lists.
    for (const auto& [key, caption] : docs.entries(u"docs"_s)) {
        append(key);
        Captions.append(caption);
    }
}

QString TTemplateList::TemplFileNameByInd(int index) const {
    if (index < 0 || index >= size())
        return {};
    const QString& key = at(index);
    return TemplatesDir + u'\\' + key + u'\\' + key + u"_template.ppd"_s;
}

QString TTemplateList::TemplFileNameByName(const QString& key) const {
    for (int i = 0; i < size(); ++i)
        if (at(i).compare(key, Qt::CaseInsensitive) == 0)
            return TemplFileNameByInd(i);
    return {};
}

}  // namespace qor
