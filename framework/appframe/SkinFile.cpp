/*
 * Turns the lines of a skin file into property writes on a window's components and loads the
 * pictures it names. A section name leads to a component, the component to its adapter, and each
 * line's path to a property whose kind decides how the text is parsed. File names pass through
 * SkinFilePath first, and a file that is absent gives a null result, not an error.
 */
#include "framework/appframe/SkinFile.h"

#include "framework/appframe/SkinAdapters.h"

#include "framework/common/UqOrAlias.h"
#include "framework/values/PropertyPath.h"

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/FloatText.h"
#include "platform/win/IniFile.h"
#include "platform/win/PathResolver.h"

#include <QFileInfo>
#include <QWidget>

const QString qOrSkinFile = QStringLiteral(".\\Skin\\qOrSkin.ini");

namespace {

// Passed to findProperty to word its error. The two-argument arg() fills both places in one pass,
// so a "%2" inside a property name is not replaced in turn.
QString missingProperty(const QString& name, const QObject* object) {
    return QStringLiteral("Свойство \"%1\" у объекта \"%2\" отсутствует").arg(name, vclClassName(object));
}

QWidget* componentOf(QWidget* form, const QString& name) {
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

}  // namespace

void SetSkinProperty(QObject* object, const QString& path, const QString& value) {
    const qor::PropertyRef ref = qor::findProperty(object, path, missingProperty);
    switch (ref.kind) {
        case qor::PropertyKind::Ordinal:
            // A set is told apart from a plain ordinal by its flag type and is written from text;
            // other ordinals go on to be parsed as whole numbers.
            if (ref.property.isFlagType()) {
                qor::writeSetText(ref, value);
                break;
            }
            [[fallthrough]];
        case qor::PropertyKind::Enumeration:
            qor::writeOrdinal(ref, rtl::strToInt(value));
            break;
        case qor::PropertyKind::Float:
            qor::writeFloat(ref, rtl::strToFloat(value));
            break;
        case qor::PropertyKind::String:
            qor::writeString(ref, value);
            break;
        // A property of another kind, such as an object, is left unwritten without an error.
        default:
            break;
    }
}

void ApplySkinComponents(const win::IniFile& skin, QWidget* form, const QString& prefix) {
    for (const QString& section : skin.sections()) {
        const qsizetype at = section.indexOf(prefix, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // The extra 1 skips the dot after the prefix: in "Component.FormSkin.lblAppName" the
        // prefix has 18 characters, so the name starts at 19.
        QWidget* component = componentOf(form, section.mid(at + prefix.size() + 1));
        if (!component)
            continue;
        TSkinControl* adapter = skinAdapter(component);
        for (const auto& [path, value] : skin.entries(section))
            SetSkinProperty(adapter, path.trimmed(), value);
    }
}

QString SkinFilePath(const QString& aliasedPath) {
    // An "@" marks a path that holds an alias, which is looked up first; a path without one goes
    // to resolvePath as it stands.
    const QString stored = aliasedPath.contains(u'@') ? UqOrAlias::GetResource(aliasedPath) : aliasedPath;
    return QString::fromStdString(win::resolvePath(stored.toStdString()));
}

std::unique_ptr<win::IniFile> OpenSkinFile(const QString& fileName) {
    const QString file = SkinFilePath(fileName);
    if (fileName.isEmpty() || !QFileInfo(file).isFile())
        return nullptr;
    return std::make_unique<win::IniFile>(file);
}

QPixmap LoadSkinPixmap(const QString& aliasedPath) {
    if (aliasedPath.isEmpty())
        return QPixmap();
    const QString file = SkinFilePath(aliasedPath);
    if (!QFileInfo(file).isFile())
        return QPixmap();
    QPixmap picture;
    // A missing file has already returned a null picture; a file that exists but cannot be read as
    // an image is an error, and the message names the path as the caller gave it.
    if (!picture.load(file))
        throw rtl::Exception(QStringLiteral("Неверный формат рисунка \"%1\"").arg(aliasedPath));
    return picture;
}
