// The field-handler library: the modules described by the ".ell" files of one folder, each a handler
// object of a registered class, loaded from its package when it names one. The page view binds the
// library's operations to its module fields; a field reaches its module by the name in its "Module".
// Nothing here is reported: a module that cannot be made is left out and its fields stay inert.
#pragma once

#include "framework/document/handlers/ExternalHandler.h"
#include "framework/render/page/FldHandlers.h"

#include <QString>

#include <memory>
#include <vector>

class TqOrPack;

namespace qor {

class TModule {
  public:
    TModule(const QString& ClassName, const QString& Resource, const QString& Name);
    ~TModule();
    TModule(const TModule&) = delete;
    TModule& operator=(const TModule&) = delete;

    QString ClassName, Resource, Name;
    bool Active() const { return handler_ != nullptr; }
    TExternalHandler* Handler() const { return handler_.get(); }
    bool PackageLoaded() const { return package_ != nullptr; }

    void Open();
    void Close();
    void SetActive(bool Flag) { Flag ? Open() : Close(); }

  private:
    std::unique_ptr<TqOrPack> package_;
    std::unique_ptr<TExternalHandler> handler_;
};

class TFldLibrary : public TFldHandlerLibrary {
  public:
    TFldLibrary() = default;
    ~TFldLibrary() override;
    TFldLibrary(const TFldLibrary&) = delete;
    TFldLibrary& operator=(const TFldLibrary&) = delete;

    QString ModulePath;

    void Clear();
    void LoadModules(const QString& Folder);
    // The first module of the name, without regard to case.
    TModule* GetModule(const QString& Name) const;
    TModule* GetModules(int Index) const;
    int Count() const { return int(modules_.size()); }

    void InitFld(TDocFld* Fld);
    void DrawFld(TAbstractDocDraw* Draw) override;
    void DemoFld(TAbstractDocDraw* Draw) override;
    void EditFld(TAbstractDocDraw* Draw) override;
    void PostFld(TAbstractDocDraw* Draw) override;
    void RecalcFld(TAbstractDocDraw* Draw) override;
    void LocateFld(TAbstractDocDraw* Draw) override;
    void CrossFld(TAbstractDocDraw* Draw) override;
    void TurnOnFld(TAbstractDocDraw* Draw) override;
    void TurnOffFld(TAbstractDocDraw* Draw) override;

  private:
    TExternalHandler* HandlerOf(const TDocFld* Fld) const;
    void Drawing(TAbstractDocDraw* Draw, void (TExternalHandler::*operation)(TAbstractDocDraw*));
    void Editing(TAbstractDocDraw* Draw, void (TExternalHandler::*operation)(TAbstractDocDraw*));

    std::vector<std::unique_ptr<TModule>> modules_;
};

}  // namespace qor
