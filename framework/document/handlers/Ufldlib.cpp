/*
 * Loads external field handlers described by ".ell" files and passes field operations on to them.
 * LoadModules reads each description into a TModule, whose Open loads the package, if one is
 * named, and creates the handler by class name; only modules that got a handler are kept. At run
 * time HandlerOf picks the handler through the field's "Module" property, and a field without one
 * is left alone. Drawing calls are shielded from exceptions and canvas changes, while the other
 * calls let exceptions through.
 */
#include "framework/document/handlers/Ufldlib.h"

#include "framework/common/UqOrPackage.h"
#include "framework/values/AnsiText.h"
#include "framework/values/Uresour.h"

#include "platform/vcl/classes/ClassRegistry.h"
#include "platform/win/PathResolver.h"

#include <QDir>
#include <QFile>

namespace qor {

TModule::TModule(const QString& ClassName, const QString& Resource, const QString& Name)
    : ClassName(ClassName), Resource(Resource), Name(Name) {}

TModule::~TModule() {
    Close();
}

void TModule::Open() {
    // Lets Open be called again: the previous handler and package go before new ones are made.
    Close();
    try {
        if (!Resource.isEmpty()) {
            const QString file = qOrPackageFile(GetResource(Resource));
            if (file.isEmpty())
                return;
            // The package comes before the class lookup, since loading it may be what registers
            // the class. With an empty Resource the class must already be registered.
            package_ = std::make_unique<TqOrPack>(file, true);
            package_->Acquire();
        }
        const vcl::PersistentClass* cls = vcl::findClass(ClassName);
        // The class must derive from TExternalHandler and have a factory; otherwise no object is
        // made and the module stays inactive.
        if (cls && cls->meta && cls->meta->inherits(&TExternalHandler::staticMetaObject) && cls->create) {
            std::unique_ptr<QObject> object = cls->create();
            if (auto* handler = qobject_cast<TExternalHandler*>(object.get())) {
                // Ownership passes to handler_ only after the cast has succeeded; until then the
                // QObject pointer frees the object.
                object.release();
                handler_.reset(handler);
            }
        }
    } catch (...) {
        handler_.reset();
    }
    // A package whose class is not there (or would not be made) goes again.
    if (!handler_ && package_) {
        package_->Release();
        package_.reset();
    }
}

// The handler's code may live in the package, so the handler is destroyed before the package is
// released. Exceptions stop here, because the destructor calls this too, and package_ is reset
// even if Release throws.
void TModule::Close() {
    try {
        handler_.reset();
    } catch (...) {
    }
    if (package_) {
        try {
            package_->Release();
        } catch (...) {
        }
        package_.reset();
    }
}

TFldLibrary::~TFldLibrary() {
    Clear();
}

void TFldLibrary::Clear() {
    // Handlers go before the packages holding their code, the last loaded first.
    while (!modules_.empty())
        modules_.pop_back();
}

void TFldLibrary::LoadModules(const QString& Folder) {
    Clear();
    ModulePath = Folder;
    // ModulePath keeps the folder as given plus a separator; only the local QDir uses the resolved
    // path.
    if (!ModulePath.endsWith(u'\\') && !ModulePath.endsWith(u'/'))
        ModulePath += u'\\';
    const QDir dir(QString::fromStdString(win::resolvePath(ModulePath.toStdString())));
    // Sorting by file name fixes the load order, and with it which module wins when two share a
    // Name: GetModule returns the first.
    for (const QString& name : dir.entryList({QStringLiteral("*.ell")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        rtl::StringList lines;
        try {
            lines.setText(fromAnsi(file.readAll()));
        } catch (...) {
            // An unreadable description costs only its own module; the loop goes on with the next
            // file.
            continue;
        }
        auto module = std::make_unique<TModule>(lines.value(QStringLiteral("ClassName")),
                                                lines.value(QStringLiteral("Resource")),
                                                lines.value(QStringLiteral("Name")));
        module->Open();
        // A module without a handler is destroyed at the end of this pass, which also closes it.
        if (module->Active())
            modules_.push_back(std::move(module));
    }
}

// The library keeps ownership, so the pointer is good only until Clear or the next LoadModules.
TModule* TFldLibrary::GetModule(const QString& Name) const {
    for (const auto& m : modules_)
        if (m->Name.compare(Name, Qt::CaseInsensitive) == 0)
            return m.get();
    return nullptr;
}

TModule* TFldLibrary::GetModules(int Index) const {
    return Index >= 0 && Index < Count() ? modules_[size_t(Index)].get() : nullptr;
}

TExternalHandler* TFldLibrary::HandlerOf(const TDocFld* Fld) const {
    // A field without the property is not looked up at all. An unknown module name also gives
    // null, which callers take as nothing to do.
    if (!Fld || !Fld->GetFldPrp(QStringLiteral("Module")))
        return nullptr;
    const TModule* module = GetModule(Fld->GetString(QStringLiteral("Module"), QString()));
    return module && module->Active() ? module->Handler() : nullptr;
}

void TFldLibrary::InitFld(TDocFld* Fld) {
    if (TExternalHandler* h = HandlerOf(Fld))
        h->InitFld(Fld);
}

void TFldLibrary::Drawing(TAbstractDocDraw* Draw, void (TExternalHandler::*operation)(TAbstractDocDraw*)) {
    TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld);
    if (!h)
        return;
    // Reached only with a handler, and then the drawer must have a printer with a canvas, as
    // neither is checked.
    vcl::Canvas& canvas = *Draw->Data().Printer->DrawCanvas();
    // Pen, brush and font are copied and set back by hand in addition to save and restore, so the
    // next field does not inherit what the module selected.
    const vcl::Pen pen = canvas.pen();
    const vcl::Brush brush = canvas.brush();
    const vcl::Font font = canvas.font();
    canvas.save();
    // A module's drawing error costs that field only; the page goes on with the canvas as it was.
    try {
        (h->*operation)(Draw);
    } catch (...) {
    }
    canvas.restore();
    canvas.setPen(pen);
    canvas.setBrush(brush);
    canvas.setFont(font);
}

void TFldLibrary::Editing(TAbstractDocDraw* Draw, void (TExternalHandler::*operation)(TAbstractDocDraw*)) {
    TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld);
    if (!h)
        return;
    (h->*operation)(Draw);
    // Reached only when the operation returns normally; an exception goes to the caller without a
    // new preview.
    Draw->Data().Printer->Preview();
}

void TFldLibrary::DrawFld(TAbstractDocDraw* Draw) {
    Drawing(Draw, &TExternalHandler::DrawFld);
}

void TFldLibrary::DemoFld(TAbstractDocDraw* Draw) {
    Drawing(Draw, &TExternalHandler::DemoFld);
}

void TFldLibrary::EditFld(TAbstractDocDraw* Draw) {
    Editing(Draw, &TExternalHandler::EditFld);
}

void TFldLibrary::PostFld(TAbstractDocDraw* Draw) {
    Editing(Draw, &TExternalHandler::PostFld);
}

void TFldLibrary::RecalcFld(TAbstractDocDraw* Draw) {
    // Called directly, like the locating, crossing and turning operations below: the canvas is not
    // saved, no preview follows, and without a handler the drawer's data stays as it was.
    if (TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld))
        h->RecalcFld(Draw);
}

void TFldLibrary::LocateFld(TAbstractDocDraw* Draw) {
    if (TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld))
        h->LocateFld(Draw);
}

void TFldLibrary::CrossFld(TAbstractDocDraw* Draw) {
    if (TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld))
        h->CrossFld(Draw);
}

void TFldLibrary::TurnOnFld(TAbstractDocDraw* Draw) {
    if (TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld))
        h->TurnOnFld(Draw);
}

void TFldLibrary::TurnOffFld(TAbstractDocDraw* Draw) {
    if (TExternalHandler* h = HandlerOf(Draw->FldDraw().Fld))
        h->TurnOffFld(Draw);
}

}  // namespace qor
